// Serves a built web bundle for a person: node serve.mjs <folder> [port]
import { existsSync } from 'node:fs';
import { startServer } from './lib/server.mjs';

const [root, portArg] = process.argv.slice(2);
if (!root || !existsSync(root)) {
  console.error('usage: node serve.mjs <folder> [port]');
  process.exit(2);
}
const server = await startServer(root, { port: Number(portArg ?? 8000), quiet: false });
console.log(`serving ${root} at ${server.url} (Ctrl-C stops)`);
