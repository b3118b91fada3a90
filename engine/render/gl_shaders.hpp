#pragma once
// Internal to engine/render: GLSL sources without their version line (gl::Program adds it).
namespace engine::render::shaders {

extern const char* const kMeshVertex;     // instanced lit meshes
extern const char* const kMeshFragment;   // lambert + hemisphere + rim, patterns, shadow map, fog
extern const char* const kDepthVertex;    // instanced meshes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;      // full-screen triangle
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;     // ground discs under runners
extern const char* const kBlobFragment;
extern const char* const kParticleVertex; // camera-facing quads
extern const char* const kParticleFragment;
extern const char* const kUiVertex;       // pixel-space quads: rounded rects, circles, text
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
