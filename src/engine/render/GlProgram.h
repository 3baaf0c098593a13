#pragma once
// Compiling and linking a shader program, shared by the 3D renderer and the interface batcher.
// Shader bodies are written without a version line: ShaderSource() adds the one the context
// speaks (desktop GL 3.3 core or GLES 3.0) and the shared colour helpers.
#include <cstdint>

namespace eng {

// A linked program, or 0 with one log line naming `what` and the driver's message.
uint32_t LinkProgram(const char* vertexBody, const char* fragmentBody, bool es, const char* what);

}  // namespace eng
