// Renderer: drawing a recorded frame. Order: sky, then per scene pass the shadow map, opaque
// meshes sorted by state, see-through things far to near; then the scene target is resolved and
// scaled to the window, the interface is drawn on top and the passes over the interface last.
#include "engine/platform/RendererImpl.h"
#include "engine/platform/Shaders.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::render {

namespace {

// Raises each channel to the power 2.2, so 0.5 becomes about 0.22. Negative channels are clamped
// first, because std::pow of a negative base with a fractional exponent gives NaN. Values above 1
// pass through unclamped, and alpha is dropped.
Vec3 toLinear(Color c) {
  return {std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f),
          std::pow(std::max(c.b, 0.f), 2.2f)};
}

// Inverse transpose of the upper 3x3, column-major, for transforming normals.
void normalMatrix(const Mat4& m, float out[9]) {
  // Each letter triple is one column of the matrix. For a scaling of (2, 1, 1) the determinant is
  // 2 and the result is the diagonal (0.5, 1, 1): normals shrink along the stretched axis, which
  // keeps them perpendicular to the surface.
  const float a = m.m[0], b = m.m[1], c = m.m[2];
  const float d = m.m[4], e = m.m[5], f = m.m[6];
  const float g = m.m[8], h = m.m[9], i = m.m[10];
  const float det = a * (e * i - f * h) - d * (b * i - c * h) + g * (b * f - c * e);
  // A flattening transform, such as a scale of 0 on one axis, has no inverse. It yields an
  // all-zero matrix here instead of infinities.
  const float inv = det != 0.f ? 1.f / det : 0.f;
  // Cofactors of the matrix are the columns of the inverse transpose.
  out[0] = (e * i - f * h) * inv;
  out[1] = (f * g - d * i) * inv;
  out[2] = (d * h - e * g) * inv;
  out[3] = (c * h - b * i) * inv;
  out[4] = (a * i - c * g) * inv;
  out[5] = (b * g - a * h) * inv;
  out[6] = (b * f - c * e) * inv;
  out[7] = (c * d - a * f) * inv;
  out[8] = (a * e - b * d) * inv;
}

// Returns the axis-aligned box around the transformed box, without visiting its eight corners. A
// cube of half size 0.5 turned 45 degrees about y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5 =
// 0.707. The result can be larger than the mesh itself needs, but never cuts into the transformed
// box.
Bounds transformBounds(const Bounds& b, const Mat4& m) {
  const Vec3 centre = m.transformPoint(b.center());
  const Vec3 half = b.size() * 0.5f;
  // Extent of a transformed box: |M| applied to the half size.
  const Vec3 extent{
      std::abs(m.m[0]) * half.x + std::abs(m.m[4]) * half.y + std::abs(m.m[8]) * half.z,
      std::abs(m.m[1]) * half.x + std::abs(m.m[5]) * half.y + std::abs(m.m[9]) * half.z,
      std::abs(m.m[2]) * half.x + std::abs(m.m[6]) * half.y + std::abs(m.m[10]) * half.z};
  return {centre - extent, centre + extent};
}

}  // namespace

void Renderer::Impl::setBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage accumulates properly: a source alpha of 0.5
      // over a target alpha of 1 gives 0.5 + 0.5 = 1. With the colour factors it would drop to
      // 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the source colour weighted by its alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// Requires `sky` to hold a value, which drawFrame checks, and texture unit 0 to be active. It runs
// straight after the clear, so everything in the scene is drawn over it.
void Renderer::Impl::drawSky() {
  skyProgram.use();
  glUniform4f(skyTop, sky->top.r, sky->top.g, sky->top.b, 1);
  glUniform4f(skyBottom, sky->bottom.r, sky->bottom.g, sky->bottom.b, 1);
  glBindTexture(GL_TEXTURE_2D, textureId(sky->texture, whiteTexture));
  glDisable(GL_DEPTH_TEST);
  // The sky must leave the cleared depth alone, or it could hide meshes drawn later. The mask is
  // switched back on at the end because glClear also obeys it, and a pass with clearDepth relies
  // on that clear.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

// Returns false when nothing in the pass casts a shadow, before touching GL or the output
// parameters. Otherwise it fills both outputs, either from the cache or by drawing. After drawing,
// the shadow framebuffer and its viewport are still bound, so the caller must bind its own target
// again.
bool Renderer::Impl::drawShadowMap(const Pass& pass, Mat4& shadowMatrix, float& texelWorld) {
  // Fit the light's view around everything that casts a shadow in this pass. The same casters
  // in the same places under the same light (pucks at rest, menus) reuse last frame's map.
  bool any = false;
  Bounds all{};
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over what the map depends on
  auto mix = [&hash](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
      hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  // The hash depends on order as well as content. It sees pass.opaque as recorded, since drawPass
  // sorts that list only afterwards; the same casters recorded in another order therefore draw the
  // map anew.
  mix(&lighting.direction, sizeof(lighting.direction));
  for (uint32_t index : pass.opaque) {
    const MeshItem& item = meshItems[index];
    if (!item.material.castShadows) continue;
    const GpuMesh* m = meshes.get(item.meshIndex, item.meshGeneration);
    if (!m) continue;
    mix(&item.meshIndex, sizeof(item.meshIndex));
    mix(&item.meshGeneration, sizeof(item.meshGeneration));
    mix(item.world.m, sizeof(item.world.m));
    // World-space bounds are merged over all casters. Receivers and see-through meshes do not
    // enlarge the fit.
    const Bounds b = transformBounds(m->bounds, item.world);
    if (!any) {
      all = b;
      any = true;
    } else {
      all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y),
                 std::min(all.min.z, b.min.z)};
      all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y),
                 std::max(all.max.z, b.max.z)};
    }
  }
  if (!any) return false;
  // Reuse works because there is one shadow texture and the cache entry describes what was last
  // drawn into it. Anything else that draws into that texture must update or invalidate the entry.
  if (shadowCache.valid && shadowCache.hash == hash) {
    shadowMatrix = shadowCache.matrix;
    texelWorld = shadowCache.texelWorld;
    return true;
  }

  // A radius rounded up in steps and a centre snapped to whole texels keep the shadow edges from
  // crawling while pucks move the bounds.
  const Vec3 centre = all.center();
  // Half the diagonal is the radius of a sphere around the bounds, so the fit does not depend on
  // the light's direction. A radius of 2.1 becomes ceil(8.4) / 4 = 2.25. The minimum of 0.5 keeps
  // the projection from collapsing for tiny or flat casters.
  float radius = (all.size() * 0.5f).length();
  radius = std::max(std::ceil(radius * 4.f) / 4.f, 0.5f);
  const Vec3 dir =
      lighting.direction.lengthSquared() > 0 ? lighting.direction.normalized() : Vec3{0, -1, 0};
  // An up vector parallel to the view direction would leave lookAt without a sideways axis. Within
  // about 8 degrees of vertical, which includes the straight-down fallback for a zero direction,
  // another axis is used.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
  const Mat4 rotation = Mat4::lookAt(Vec3::zero(), dir, up);
  // The centre in the light's axes, where x and y run along the map's texels. Snapping has to
  // happen in this space: in world space the steps would not line up with texels.
  Vec3 lc = rotation.transformPoint(centre);
  // World size of one texel: radius 2.25 on a 2048 map gives 4.5 / 2048, about 0.0022.
  texelWorld = 2.f * radius / static_cast<float>(shadowSize);
  lc.x = std::floor(lc.x / texelWorld) * texelWorld;
  lc.y = std::floor(lc.y / texelWorld) * texelWorld;
  // Moves the centre to depth 2 * radius, the middle of the 0 to 4 * radius range below. Casters,
  // at most one radius from the centre, land between 1 and 3 radii, clear of both clip planes.
  const Mat4 view = Mat4::translation({-lc.x, -lc.y, -(lc.z - 2.f * radius)}) * rotation;
  const Mat4 projection = Mat4::orthographic(-radius, radius, -radius, radius, 0.f, 4.f * radius);
  const Mat4 lightViewProjection = projection * view;
  // Maps clip coordinates from -1..1 to 0..1, the range of texture coordinates and stored depth:
  // -1 * 0.5 + 0.5 = 0 and 1 * 0.5 + 0.5 = 1.
  Mat4 bias = Mat4::scaling({0.5f, 0.5f, 0.5f});
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  shadowMatrix = bias * lightViewProjection;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // Must come before the clear, which has no effect on depth while depth writes are masked off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of each triangle are drawn, so open or mirrored meshes cast shadows without any
  // winding setup.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves in stripes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  shadowProgram.use();
  for (uint32_t index : pass.opaque) {
    const MeshItem& item = meshItems[index];
    // Keep these skips identical to those in the fitting loop above. A mesh drawn here but left
    // out there would be missing from both the bounds and the hash.
    if (!item.material.castShadows) continue;
    const GpuMesh* m = meshes.get(item.meshIndex, item.meshGeneration);
    if (!m) continue;
    const Mat4 mvp = lightViewProjection * item.world;
    glUniformMatrix4fv(shadowMvp, 1, GL_FALSE, mvp.m);
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }
  // The offset is global GL state and would shift the depth of the scene meshes drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowCache = {true, hash, shadowMatrix, texelWorld};
  return true;
}

void Renderer::Impl::setMeshFrameUniforms(const Pass& pass, const Mat4& shadowMatrix,
                                          float texelWorld, bool shadows) {
  // glUniform calls act on the program in use, so meshProgram must be current. The values stay in
  // the program object, which lets drawPass switch to the effect program and back without setting
  // them again.
  glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, pass.viewProjection.m);
  glUniform3f(mu.cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
  // The lighting stores the direction light travels, and the shader gets the opposite one. A zero
  // direction counts as light from straight above, matching the fallback in drawShadowMap.
  const Vec3 toLight =
      lighting.direction.lengthSquared() > 0 ? -lighting.direction.normalized() : Vec3{0, 1, 0};
  glUniform3f(mu.toLight, toLight.x, toLight.y, toLight.z);
  // Intensity is applied after the conversion to linear, so doubling it doubles the light.
  const Vec3 light = toLinear(lighting.color) * lighting.intensity;
  glUniform3f(mu.lightColor, light.x, light.y, light.z);
  const Vec3 sky = toLinear(lighting.ambientSky), ground = toLinear(lighting.ambientGround);
  glUniform3f(mu.ambientSky, sky.x, sky.y, sky.z);
  glUniform3f(mu.ambientGround, ground.x, ground.y, ground.z);
  glUniform1f(mu.shadowStrength, std::clamp(lighting.shadowStrength, 0.f, 1.f));
  // Filter step in texture coordinates: softness 1 on a 2048 map gives 1.5 / 2048, about 0.0007.
  // The size check avoids dividing by zero when there is no map.
  const float texel =
      shadowSize > 0 ? std::max(lighting.shadowSoftness, 0.f) * 1.5f / shadowSize : 0.f;
  glUniform2f(mu.shadowTexel, texel, texel);
  glUniformMatrix4fv(mu.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
  // One and a half texels in world units, so the offset shrinks as the map gets finer or the
  // fitted area smaller.
  glUniform1f(mu.shadowNormalOffset, shadows ? texelWorld * 1.5f : 0.f);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // drawMeshItem binds its main texture to whichever unit is active and expects unit 0.
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::drawMeshItem(const MeshItem& item, bool shadows) {
  // The handle was stored at recording time and is looked up only now. A mesh that no longer
  // resolves is skipped and not counted in the statistics.
  const GpuMesh* m = meshes.get(item.meshIndex, item.meshGeneration);
  if (!m) return;
  const Material& mat = item.material;
  glUniformMatrix4fv(mu.model, 1, GL_FALSE, item.world.m);
  float normal[9];
  normalMatrix(item.world, normal);
  glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, normal);
  const Vec4& st = mat.mainTextureScaleOffset;
  glUniform4f(mu.mainST, st.x, st.y, st.z, st.w);
  const Vec4& lst = mat.lightmapScaleOffset;
  glUniform4f(mu.lightmapST, lst.x, lst.y, lst.z, lst.w);
  glUniform4f(mu.baseColor, mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a);
  glUniform3f(mu.emission, mat.emission.r, mat.emission.g, mat.emission.b);
  // The fallback is 0 rather than the white texture so that a missing lightmap can be told apart
  // and its flag left unset. White is still bound to unit 1 further down, so the sampler has a
  // texture either way.
  const GLuint lightmap = textureId(mat.lightmap, 0);
  int flags = 0;
  if (mat.unlit) flags |= shaders::kMeshUnlit;
  if (lightmap) flags |= shaders::kMeshLightmap;
  if (shadows && mat.receiveShadows) flags |= shaders::kMeshShadows;
  glUniform1i(mu.flags, flags);
  glUniform1f(mu.specular, std::max(mat.specular, 0.f));
  // Spreads smoothness evenly over powers of two: 0 gives an exponent of 8, 0.5 gives 64 and 1
  // gives 512.
  glUniform1f(mu.shininess, std::exp2(3.f + 6.f * std::clamp(mat.smoothness, 0.f, 1.f)));

  glBindTexture(GL_TEXTURE_2D, textureId(mat.mainTexture, whiteTexture));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, lightmap ? lightmap : whiteTexture);
  glActiveTexture(GL_TEXTURE0);

  if (mat.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    // Clockwise is the front side for unmirrored meshes here, the reverse of GL's default.
    // drawFrame restores the default after the passes, so code that draws later does not inherit
    // this.
    glEnable(GL_CULL_FACE);
    // A mirroring transform turns the winding around.
    glFrontFace(item.world.determinant3x3() < 0 ? GL_CCW : GL_CW);
  }
  setBlend(mat.blend);
  glBindVertexArray(m->vao);
  glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  ++stats.meshDraws;
  stats.triangles += m->indexCount / 3;
}

void Renderer::Impl::drawEffectItem(const EffectItem& item) {
  glUniform1i(effectMode, item.mode);
  glUniform4f(effectOutlineColor, item.outlineColor.r, item.outlineColor.g, item.outlineColor.b,
              item.outlineColor.a);
  glUniform1f(effectOutlineEdge, item.outlineEdge);
  glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture : whiteTexture);
  glDisable(GL_CULL_FACE);
  // Effects are always blended; one recorded as Opaque is drawn with alpha blending.
  setBlend(item.blend == BlendMode::Opaque ? BlendMode::Alpha : item.blend);
  glBindVertexArray(effectVao);
  // The vertices of all effects share one buffer, and an item picks its range through the index
  // offset, given in bytes. With firstQuad 10 that is 10 * 6 * 4 = 240. The index buffer must
  // already cover firstQuad + quadCount quads, which drawFrame ensures before any pass.
  glDrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(item.quadCount * 6), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstQuad) * 6 * sizeof(uint32_t)));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(item.quadCount * 2);
}

void Renderer::Impl::drawPass(Pass& pass, const Mat4& shadowMatrix, float texelWorld,
                              bool shadows) {
  // Every pass sets its own depth state, since the sky, a shadow map or the interface may have run
  // just before it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);

  // Opaque: group by culling, texture and mesh to keep state changes down.
  auto key = [&](uint32_t index) {
    const MeshItem& item = meshItems[index];
    return (static_cast<uint64_t>(item.material.doubleSided) << 63) |
           (static_cast<uint64_t>(item.material.mainTexture.index & 0x7fffffu) << 40) |
           (static_cast<uint64_t>(item.meshIndex) << 8);
  };
  std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                   [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  // Remembers the program in use, so that runs of the same kind of see-through draw cause no
  // switches.
  const GlProgram* program = &meshProgram;
  meshProgram.use();
  setMeshFrameUniforms(pass, shadowMatrix, texelWorld, shadows);
  for (uint32_t index : pass.opaque)
    drawMeshItem(meshItems[index], shadows);

  // See-through: far to near (or as recorded), meshes and effects interleaved, no depth writes.
  if (!pass.options.recordedOrder) {
    // A stable sort keeps draws of equal depth in recorded order; otherwise they could swap from
    // frame to frame and flicker.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  }
  // Depth testing stays on, so opaque meshes still hide what lies behind them, while see-through
  // draws cannot cut holes in one another.
  glDepthMask(GL_FALSE);
  for (const Transparent& t : pass.transparent) {
    if (t.isMesh) {
      if (program != &meshProgram) {
        meshProgram.use();
        program = &meshProgram;
      }
      drawMeshItem(meshItems[t.index], shadows);
    } else {
      if (program != &effectProgram) {
        effectProgram.use();
        // Uploading on each switch is enough: `program` starts as the mesh program in every pass,
        // so the first effect of a pass always brings in that pass's matrix.
        glUniformMatrix4fv(effectViewProj, 1, GL_FALSE, pass.viewProjection.m);
        program = &effectProgram;
      }
      drawEffectItem(effectItems[t.index]);
    }
  }
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::drawFrame() {
  // Reset before the size check, so a minimised window reports zeros rather than the previous
  // frame's numbers.
  stats = {};
  const int width = window->pixelWidth(), height = window->pixelHeight();
  if (width <= 0 || height <= 0) return;  // minimised

  const float scale = std::clamp(settings.renderScale, 0.25f, 2.f);
  // A width of 1280 at render scale 1 and buffer scale 0.5 gives 640. The minimum of one pixel
  // keeps tiny windows from asking for an empty target.
  int sceneW =
      std::max(1, static_cast<int>(std::lround(width * scale * settings.bufferWidthScale)));
  int sceneH =
      std::max(1, static_cast<int>(std::lround(height * scale * settings.bufferHeightScale)));
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = settings.msaaSamples > 1 ? std::min(settings.msaaSamples, maxSamples) : 0;
  // With no multisampling and matching sizes the scene goes straight into the window, saving a
  // target and a blit.
  bool offscreen = samples > 1 || sceneW != width || sceneH != height;
  if (offscreen && !sceneTarget.ensure(sceneW, sceneH, samples, true)) {
    spdlog::warn("render: {}x{} scene target with {} samples unavailable; drawing directly", sceneW,
                 sceneH, samples);
    offscreen = false;
    // The fallback is written into the settings, so later frames draw directly instead of failing
    // and warning each time, until a setter changes the settings again.
    settings.msaaSamples = 0;
    settings.renderScale = 1.f;
    settings.bufferWidthScale = settings.bufferHeightScale = 1.f;
    sceneW = width, sceneH = height, samples = 0;
  }
  stats.sceneWidth = sceneW;
  stats.sceneHeight = sceneH;

  // The first pass's shadow map is drawn before the scene target is touched: switching targets
  // mid-scene costs a software rasteriser a whole extra flush.
  Mat4 firstShadowMatrix;
  float firstTexelWorld = 0;
  const bool shadowsOn = lighting.shadows && shadowSize > 0;
  // An overInterface pass gets no shadow map even when it comes first.
  const bool firstShadows = shadowsOn && passCount > 0 && !passes[0].options.overInterface &&
                            drawShadowMap(passes[0], firstShadowMatrix, firstTexelWorld);

  glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? sceneTarget.framebuffer() : 0);
  glViewport(0, 0, sceneW, sceneH);
  glActiveTexture(GL_TEXTURE0);
  // glClear obeys the scissor test and the write masks. State left on by earlier drawing, such as
  // an overlay after the last frame, would leave parts of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (sky) drawSky();

  uploadAtlas();
  // Effects and the interface share one index buffer, sized for the larger of the two. With 40
  // effect vertices (10 quads) and 25 interface quads it must cover 25.
  ensureQuadIndices(static_cast<uint32_t>(
      std::max(effectVertices.size() / 4, static_cast<size_t>(ui.quadCount()))));
  if (!effectVertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    const auto bytes = static_cast<GLsizeiptr>(effectVertices.size() * sizeof(EffectVertex));
    // Passing null first gives the buffer fresh storage, so the driver need not wait for the GPU
    // to finish reading the previous frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, effectVertices.data());
  }

  bool anyOverInterface = false;
  for (size_t pi = 0; pi < passCount; ++pi) {
    Pass& pass = passes[pi];
    if (pass.options.overInterface) {
      anyOverInterface = true;
      continue;
    }
    if (pass.options.clearDepth) glClear(GL_DEPTH_BUFFER_BIT);

    // Only the first pass may use these values; later ones fit their own map. All maps share one
    // texture, so each must be drawn after the previous pass has finished with it.
    Mat4 shadowMatrix = firstShadowMatrix;
    float texelWorld = firstTexelWorld;
    bool shadows = firstShadows;
    if (pi > 0) {
      shadows = shadowsOn && drawShadowMap(pass, shadowMatrix, texelWorld);
      // Drawing the map left another framebuffer and viewport bound. When the call returned false
      // it had changed nothing, so there is nothing to restore.
      if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? sceneTarget.framebuffer() : 0);
        glViewport(0, 0, sceneW, sceneH);
      }
    }
    drawPass(pass, shadowMatrix, texelWorld, shadows);
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);

  const bool sameSize = sceneW == width && sceneH == height;
  bool resolved = false;
  if (offscreen && samples > 1 && sameSize && directResolve) {
    // One blit resolves straight into the window. GL 3.3 allows it only when the formats match
    // exactly, which is up to the platform's window format; a refusal shows as an error once and
    // the two-step path below takes over.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    resolved = glGetError() == GL_NO_ERROR;
    // One refusal turns this path off for the following frames too.
    directResolve = resolved;
  }
  if (offscreen && !resolved) {
    GLuint source = sceneTarget.framebuffer();
    if (samples > 1) {
      // Resolve first: a multisampled source cannot be scaled by the same blit.
      if (resolveTarget.ensure(sceneW, sceneH, 0, false)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget.framebuffer());
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveTarget.framebuffer();
      }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy texel for texel; otherwise linear filtering smooths the scaling.
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  setBlend(BlendMode::Alpha);
  uiProgram.use();
  glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
  stats.drawCalls += ui.draw(uiVao, uiVbo, atlasTexture, whiteTexture);
  stats.uiQuads = ui.quadCount();
  stats.triangles += ui.quadCount() * 2;

  if (anyOverInterface) {
    // The overlay passes start with an empty depth buffer. When the scene was drawn directly into
    // the window, its depth values would otherwise hide them.
    glClear(GL_DEPTH_BUFFER_BIT);
    for (size_t pi = 0; pi < passCount; ++pi) {
      // With shadows off, the empty matrix and zero texel size are never used for a lookup: no
      // mesh gets the shadow flag.
      if (passes[pi].options.overInterface) drawPass(passes[pi], Mat4{}, 0, false);
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  // Leaves no program, vertex array or blending behind for whatever draws next in this context,
  // such as an overlay.
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);

  // Once per run is enough to point at a driver problem without flooding the log.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedGlError) {
    reportedGlError = true;
    spdlog::error("render: OpenGL error 0x{:x} during a frame", static_cast<unsigned>(error));
  }
}

}  // namespace engine::render
