#pragma once
// Gives mesh colliders their triangles from the drawing side: the sibling MeshFilter's mesh, or
// the collider's own primitive description built like a MeshFilter's. Colliders of the same mesh
// share one copy of the triangles. InstallRender installs it.
namespace eng {

void InstallColliderMeshes();

}  // namespace eng
