// Renderer: set-up, resources and recording a frame. Drawing the recorded frame is in
// RendererFrame.cpp.
#include "engine/platform/Renderer.h"

#include "engine/platform/RendererImpl.h"
#include "engine/platform/Shaders.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <spdlog/spdlog.h>

namespace engine::render {

namespace {

// Index 0 is the regular face and index 1 the bold one; defaultFont picks between them with its
// bold flag. Both are absolute paths, so text without a font of its own depends on these files
// being installed.
constexpr const char* kDefaultFontPaths[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Clamps and rounds the channels to 0..255 and puts red in the lowest byte. On a little-endian
// machine the bytes then lie in memory as r, g, b, a, the order the four-byte vertex attributes
// read. For example {1, 0.5, 0, 1} gives 255, 128, 0, 255, which is 0xFF0080FF.
uint32_t packColor(Color c) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Straight blend per channel, alpha included; t is not clamped, so callers must keep it within
// 0..1.
Color lerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Vec3 xyz(Vec4 v) {
  return {v.x, v.y, v.z};
}

// Returns a texture name that the caller must delete, and leaves it bound to GL_TEXTURE_2D on the
// active unit. The pixels must be tightly packed RGBA with the bottom row first.
GLuint makeTexture(int w, int h, const uint8_t* rgba, bool linear, bool repeat, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
  // Magnification has no mipmap modes, so the mipmap choice affects the minifying filter alone.
  // Without mipmaps a mipmap filter would make the texture incomplete, which is why it falls back
  // to the plain one.
  const GLint min = mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

// Textures are stored with the picture's bottom row first, so uv (0, 0) is its bottom-left.
std::vector<uint8_t> flipRows(std::span<const uint8_t> rgba, int w, int h) {
  // Row y of the result comes from row h - 1 - y of the input: with h = 3 the rows 0, 1, 2 come
  // from 2, 1, 0. The input must hold w * h * 4 bytes, which the callers check first.
  std::vector<uint8_t> out(rgba.size());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(rgba.data() + static_cast<size_t>(h - 1 - y) * row, row, out.data() + y * row);
  }
  return out;
}

// Describes one attribute of the vertex array and the GL_ARRAY_BUFFER bound at the time of the
// call, so both must be bound first. With normalized set, byte values 0..255 reach the shader as
// 0..1.
void setAttribute(GLuint index, GLint size, GLenum type, bool normalized, size_t stride,
                  size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE,
                        static_cast<GLsizei>(stride), reinterpret_cast<const void*>(offset));
}

}  // namespace

// --- Set-up ---

Renderer::Impl::~Impl() {
  // The GL context must still be current here. The handle tables store plain GL names with no
  // clean-up of their own, so live entries have to be released by hand.
  meshes.forEach([](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  });
  textures.forEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
  // Names still at zero are ignored by glDelete calls, so this also works after an init that
  // stopped halfway.
  const GLuint ownTextures[] = {whiteTexture, dotTexture, atlasTexture, shadowTexture};
  glDeleteTextures(4, ownTextures);
  const GLuint buffers[] = {quadIndexBuffer, effectVbo, uiVbo};
  glDeleteBuffers(3, buffers);
  const GLuint vaos[] = {emptyVao, effectVao, uiVao};
  glDeleteVertexArrays(3, vaos);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
}

// Builds the programs, fixed buffers and textures that the drawing code relies on. On failure it
// returns false with the reason in error and leaves what was made so far to the destructor.
bool Renderer::Impl::init(std::string& error) {
  using namespace shaders;
  // The chain stops at the first program that fails, so error describes that one.
  if (!meshProgram.build("mesh", kMeshVertex, kMeshFragment, error) ||
      !shadowProgram.build("shadow", kShadowVertex, kShadowFragment, error) ||
      !effectProgram.build("effect", kEffectVertex, kEffectFragment, error) ||
      !uiProgram.build("ui", kUiVertex, kUiFragment, error) ||
      !skyProgram.build("sky", kSkyVertex, kSkyFragment, error)) {
    return false;
  }
  const GlProgram& m = meshProgram;
  // The values fill the fields of mu by position, so this list must stay in the same order as the
  // fields in its declaration. A swap would compile and send values to the wrong uniforms.
  mu = {m.uniform("uModel"),
        m.uniform("uNormalMatrix"),
        m.uniform("uViewProj"),
        m.uniform("uShadowMatrix"),
        m.uniform("uShadowNormalOffset"),
        m.uniform("uMainST"),
        m.uniform("uLightmapST"),
        m.uniform("uBaseColor"),
        m.uniform("uEmission"),
        m.uniform("uFlags"),
        m.uniform("uToLight"),
        m.uniform("uLightColor"),
        m.uniform("uAmbientSky"),
        m.uniform("uAmbientGround"),
        m.uniform("uCameraPos"),
        m.uniform("uSpecular"),
        m.uniform("uShininess"),
        m.uniform("uShadowStrength"),
        m.uniform("uShadowTexel")};
  // glUniform1i acts on the program in use, hence the use() call before each group. Sampler units
  // are part of the program's state, so setting them once is enough; drawing code must bind
  // textures to these same units.
  meshProgram.use();
  glUniform1i(m.uniform("uMainTex"), 0);
  glUniform1i(m.uniform("uLightmap"), 1);
  glUniform1i(m.uniform("uShadowMap"), 2);
  shadowMvp = shadowProgram.uniform("uLightModelViewProj");
  effectProgram.use();
  glUniform1i(effectProgram.uniform("uTexture"), 0);
  effectViewProj = effectProgram.uniform("uViewProj");
  effectMode = effectProgram.uniform("uMode");
  effectOutlineColor = effectProgram.uniform("uOutlineColor");
  effectOutlineEdge = effectProgram.uniform("uOutlineEdge");
  uiProgram.use();
  glUniform1i(uiProgram.uniform("uImage"), 0);
  glUniform1i(uiProgram.uniform("uAtlas"), 1);
  uiScreen = uiProgram.uniform("uScreen");
  skyProgram.use();
  glUniform1i(skyProgram.uniform("uPicture"), 0);
  skyTop = skyProgram.uniform("uTop");
  skyBottom = skyProgram.uniform("uBottom");
  glUseProgram(0);

  // Rows are packed with no padding. The one-byte-per-pixel atlas needs this, since GL's default
  // of four-byte row alignment would misread rows whose width is not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &quadIndexBuffer);
  // Fills the shared index buffer before the two vertex arrays below refer to it. Its name stays
  // the same when it grows later, so they need no update.
  ensureQuadIndices(4096);

  glGenVertexArrays(1, &effectVao);
  glGenBuffers(1, &effectVbo);
  glBindVertexArray(effectVao);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
  // The attribute numbers, sizes and types here have to agree with the effect shader's inputs and
  // with EffectVertex. Colours are packed as four bytes and normalised on the way in.
  setAttribute(0, 3, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, position));
  setAttribute(1, 2, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, uv));
  setAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(EffectVertex), offsetof(EffectVertex, color));
  // The element buffer binding is stored in the vertex array that is bound, so this must come
  // while effectVao is bound. The UI array below does the same with the same buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  setAttribute(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, x));
  setAttribute(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, u));
  setAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, color));
  setAttribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, color2));
  setAttribute(4, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, params));
  setAttribute(5, 1, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, mode));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
  // Unbound so that later element buffer bindings cannot change uiVao by accident.
  glBindVertexArray(0);

  // Multiplying by white leaves a colour unchanged, so untextured quads can use the same textured
  // path; drawQuad3D falls back to this texture.
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture = makeTexture(1, 1, white, false, true, false);
  // Soft round dot for particles without a texture of their own.
  constexpr int kDot = 64;
  // Colour bytes stay 255 and the loop writes alpha alone, so the vertex colour decides the tint.
  std::vector<uint8_t> dot(kDot * kDot * 4, 255);
  for (int y = 0; y < kDot; ++y) {
    for (int x = 0; x < kDot; ++x) {
      // Maps texel centres to -1..1 in both directions. Alpha follows (1 - r²)², which reaches
      // zero smoothly at the rim: halfway out, r = 0.5 gives 0.5625, or 143 of 255. Clamping r to
      // 1 keeps the corners clear, where the formula would otherwise rise again.
      const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.f);
      const float a = (1 - r * r) * (1 - r * r);
      dot[(y * kDot + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.f));
    }
  }
  dotTexture = makeTexture(kDot, kDot, dot.data(), true, false, true);

  // The atlas holds one channel of coverage data and has no mipmaps, so the minifying filter must
  // be set away from GL's default, which expects them.
  glGenTextures(1, &atlasTexture);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, atlas.pixels());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The whole atlas has just been sent, so uploadAtlas needs to send just the rows changed from
  // here on.
  atlas.markClean();

  // The shadow map exists even with shadows off, so the mesh program's sampler is always valid.
  shadowSize = std::max(settings.shadowMapSize, 0);
  // A size of zero or less means shadows are off, but a texture needs at least one texel.
  // shadowSize keeps the real setting while texSize is what gets allocated.
  const int texSize = std::max(shadowSize, 1);
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texSize, texSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};  // outside the map counts as lit
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Sampling compares a reference depth with the stored one and returns the result, 1 where the
  // reference is less or equal. With linear filtering the results of neighbouring texels can be
  // blended, softening the edge. Border depth 1 passes for any reference up to 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // The framebuffer has depth and no colour, so colour drawing and reading are switched off;
  // otherwise some drivers count it as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::warn("render: shadow map framebuffer incomplete; shadows off");
    // An incomplete framebuffer is not fatal: set-up goes on and the rest of the renderer works
    // without shadows.
    shadowSize = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);

  // GL keeps an error recorded until it is read, so one check at the end covers the calls above
  // without saying which of them failed.
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Makes the shared index buffer cover at least this many quads. Quads take four vertices in a row,
// and effects and the UI use the same pattern. The contents depend on nothing but the quad number,
// so the buffer can be replaced whole when it grows.
void Renderer::Impl::ensureQuadIndices(uint32_t quads) {
  if (quads <= quadIndexCapacity) return;
  // At least doubling keeps rebuilds rare as the scene grows: with room for 4096, a request for
  // 5000 makes room for 8192.
  const uint32_t capacity = std::max(quads, quadIndexCapacity * 2);
  std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    const uint32_t v = q * 4;
    // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4 and
    // gives 4, 5, 6 and 4, 6, 7, so callers must list corners in order around the outline.
    const uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy_n(pattern, 6, &indices[static_cast<size_t>(q) * 6]);
  }
  // Through the copy target, so no vertex array's element binding is disturbed.
  glBindBuffer(GL_COPY_WRITE_BUFFER, quadIndexBuffer);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  quadIndexCapacity = capacity;
}

// Sends the changed band of atlas rows to the GPU. It has to run after text has been laid out,
// since that can add glyphs, and before the text is drawn.
void Renderer::Impl::uploadAtlas() {
  if (!atlas.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  // The band spans the full atlas width, and its end is exclusive: dirty rows 10 up to 14 upload
  // four rows starting at row 10. The source pointer skips the same number of rows.
  const int y0 = atlas.dirtyBegin(), rows = atlas.dirtyEnd() - atlas.dirtyBegin();
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, GlyphAtlas::kSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.pixels() + static_cast<size_t>(y0) * GlyphAtlas::kSize);
  atlas.markClean();
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl type in order to delete it.
Renderer::~Renderer() = default;

// The window is kept as a plain pointer and must outlive the renderer. A GL context must be
// current, as init makes GL calls at once. When init fails, impl goes out of scope and its
// destructor releases what had been made.
Result<std::unique_ptr<Renderer>> Renderer::create(Window& window,
                                                   const RendererSettings& settings) {
  auto impl = std::make_unique<Impl>();
  impl->window = &window;
  impl->settings = settings;
  std::string message;
  if (!impl->init(message)) {
    spdlog::error("render: {}", message);
    return Result<std::unique_ptr<Renderer>>::failure(message);
  }
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::setRenderScale(float scale) {
  // Stored as given; readers clamp it, as renderScale() and drawLine do.
  impl_->settings.renderScale = scale;
}
void Renderer::setBufferScale(float widthScale, float heightScale) {
  // Clamped on the way in, unlike the render scale, so the stored values are within 0.1..1.
  impl_->settings.bufferWidthScale = std::clamp(widthScale, 0.1f, 1.f);
  impl_->settings.bufferHeightScale = std::clamp(heightScale, 0.1f, 1.f);
}
float Renderer::renderScale() const {
  return std::clamp(impl_->settings.renderScale, 0.25f, 2.f);
}
void Renderer::setMsaaSamples(int samples) {
  impl_->settings.msaaSamples = samples;
}

// --- Meshes ---

MeshHandle Renderer::createMesh(const MeshData& data) {
  const size_t vertexCount = data.vertices.size();
  // An index past the last vertex would make the GPU read outside the buffer, so the whole mesh is
  // refused. The count must also be a multiple of three, since the indices form triangles.
  const bool indicesOk = std::all_of(data.indices.begin(), data.indices.end(),
                                     [&](uint32_t i) { return i < vertexCount; });
  if (vertexCount == 0 || data.indices.empty() || data.indices.size() % 3 != 0 || !indicesOk) {
    spdlog::error("render: mesh rejected ({} vertices, {} indices, indices {})", vertexCount,
                  data.indices.size(), indicesOk ? "in range" : "out of range");
    return {};
  }
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  setAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position));
  setAttribute(1, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, normal));
  setAttribute(2, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, uv));
  // Bound while the mesh's vertex array is bound, so the array remembers it. The array is then
  // unbound before anything else can replace that binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.bounds = data.bounds();
  // The handle pairs a slot with its generation, so a handle kept after the mesh is destroyed no
  // longer matches when the slot is used again.
  const auto id = impl_->meshes.insert(m);
  return {id.index, id.generation};
}

// Replaces a mesh's contents by building a new mesh first. If the new data is refused, the old
// mesh stays as it was and the result is false.
bool Renderer::updateMesh(MeshHandle handle, const MeshData& data) {
  GpuMesh* m = impl_->mesh(handle);
  if (!m) return false;
  const MeshHandle fresh = createMesh(data);
  if (!fresh) return false;
  // Swap the new buffers into the old slot so the caller's handle stays valid.
  GpuMesh made;
  // Frees the temporary slot and moves its GL names into made without deleting them.
  impl_->meshes.erase(fresh.index, fresh.generation, made);
  // Looked up again because createMesh inserted into the same table in the meantime, which may
  // have moved its entries.
  m = impl_->mesh(handle);
  std::swap(*m, made);
  // After the swap, made holds the old buffers, so these calls release the previous contents.
  glDeleteVertexArrays(1, &made.vao);
  glDeleteBuffers(1, &made.vbo);
  glDeleteBuffers(1, &made.ibo);
  return true;
}

void Renderer::destroyMesh(MeshHandle handle) {
  // Forgets a cached built-in shape with this handle, so that primitive() makes a new one next
  // time.
  for (MeshHandle& p : impl_->primitives) {
    if (p == handle) p = {};
  }
  GpuMesh m;
  // A stale or empty handle ends here, which makes destroying the same mesh twice harmless.
  if (!impl_->meshes.erase(handle.index, handle.generation, m)) return;
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

// Built on first use and cached by shape. h is a reference into the cache, so the assignment
// stores the new handle. The check looks at the mesh itself, not just the handle, so a shape that
// is gone gets rebuilt.
MeshHandle Renderer::primitive(Primitive shape) {
  MeshHandle& h = impl_->primitives[static_cast<size_t>(shape)];
  if (!impl_->mesh(h)) h = createMesh(makePrimitive(shape));
  return h;
}

Bounds Renderer::meshBounds(MeshHandle handle) const {
  // An unknown handle gives default bounds rather than an error.
  const GpuMesh* m = impl_->meshes.get(handle.index, handle.generation);
  return m ? m->bounds : Bounds{};
}

// --- Textures ---

TextureHandle Renderer::createTexture(int width, int height, std::span<const uint8_t> rgba,
                                      const TextureSettings& settings) {
  // Widened to size_t before multiplying, so large sizes do not overflow int. The span must match
  // exactly: a 2x2 texture needs 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    spdlog::error("render: texture rejected ({}x{} with {} bytes of pixels)", width, height,
                  rgba.size());
    return {};
  }
  const std::vector<uint8_t> flipped = flipRows(rgba, width, height);
  GpuTexture t{makeTexture(width, height, flipped.data(), settings.linearFilter, settings.repeat,
                           settings.mipmaps),
               width, height, settings};
  const auto id = impl_->textures.insert(t);
  return {id.index, id.generation};
}

TextureHandle Renderer::createTexture(const Image& image, const TextureSettings& settings) {
  return createTexture(image.width, image.height, image.pixels, settings);
}

// A file that cannot be read gives a failure with the loader's message. If the image loads but
// createTexture refuses it, the result counts as a success that holds an empty handle.
Result<TextureHandle> Renderer::loadTexture(const std::string& path,
                                            const TextureSettings& settings) {
  const Result<Image> image = loadImage(path);
  if (!image) {
    spdlog::error("render: {}", image.error());
    return Result<TextureHandle>::failure(image.error());
  }
  return createTexture(*image, settings);
}

bool Renderer::updateTexture(TextureHandle handle, std::span<const uint8_t> rgba) {
  GpuTexture* t = impl_->texture(handle);
  // The size is fixed at creation, so new pixels must have the same byte count. A stale handle or
  // a wrong count leaves the texture untouched.
  if (!t || rgba.size() != static_cast<size_t>(t->width) * t->height * 4) return false;
  const std::vector<uint8_t> flipped = flipRows(rgba, t->width, t->height);
  glBindTexture(GL_TEXTURE_2D, t->id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                  flipped.data());
  // The smaller levels are made from the full-size one; without this the texture would show the
  // old picture from a distance.
  if (t->settings.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void Renderer::destroyTexture(TextureHandle handle) {
  GpuTexture t;
  if (impl_->textures.erase(handle.index, handle.generation, t)) glDeleteTextures(1, &t.id);
}

Vec2 Renderer::textureSize(TextureHandle handle) const {
  const GpuTexture* t = impl_->textures.get(handle.index, handle.generation);
  return t ? Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vec2{};
}

// Turns a handle into a GL name and uses the fallback for an empty or stale handle, so a draw
// still has a texture to sample.
GLuint Renderer::Impl::textureId(TextureHandle h, GLuint fallback) {
  const GpuTexture* t = texture(h);
  return t ? t->id : fallback;
}

// --- Fonts ---

Result<FontHandle> Renderer::Impl::addFont(const std::string& path) {
  Result<std::unique_ptr<Font>> loaded = Font::load(path);
  if (!loaded) {
    spdlog::error("render: {}", loaded.error());
    return Result<FontHandle>::failure(loaded.error());
  }
  std::unique_ptr<Font> f = std::move(loaded).value();
  // Printable ASCII up front, so the first frames do not stall on baking.
  for (uint32_t cp = 32; cp < 127; ++cp)
    f->glyph(cp, atlas);
  const auto id = fonts.insert(std::move(f));
  return FontHandle{id.index, id.generation};
}

// Loads a face on first request. The tried flag is set before loading, so a missing font file is
// opened and logged once per weight and not on each text call.
FontHandle Renderer::Impl::defaultFont(bool bold) {
  const size_t i = bold ? 1 : 0;
  if (!defaultFontTried[i]) {
    defaultFontTried[i] = true;
    defaultFonts[i] = addFont(kDefaultFontPaths[i]).valueOr({});
    if (!defaultFonts[i]) spdlog::error("render: text will not show; install fonts-dejavu-core");
  }
  return defaultFonts[i];
}

// The table owns the fonts; the pointer returned is borrowed and is null for an empty or stale
// handle.
Font* Renderer::Impl::font(FontHandle h) {
  std::unique_ptr<Font>* f = fonts.get(h.index, h.generation);
  return f ? f->get() : nullptr;
}

// The default font stands in for an empty handle alone. A handle whose font is gone gives null,
// and the text methods then draw nothing.
Font* Renderer::Impl::styleFont(const TextStyle& style) {
  return font(style.font ? style.font : defaultFont(false));
}

Result<FontHandle> Renderer::loadFont(const std::string& path) {
  return impl_->addFont(path);
}

FontHandle Renderer::defaultFont(bool bold) {
  return impl_->defaultFont(bold);
}

// --- Recording ---

void Renderer::beginFrame(Color clear) {
  Impl& r = *impl_;
  r.frameOpen = true;
  r.clearColor = clear;
  r.sky.reset();
  // The count is reset but the Pass objects stay, so setCamera can reuse them along with their
  // lists' memory.
  r.passCount = 0;
  r.meshItems.clear();
  r.effectItems.clear();
  r.effectVertices.clear();
  r.ui.begin(r.window->pixelWidth(), r.window->pixelHeight());
}

void Renderer::beginFrame(const SkyGradient& sky) {
  // This order matters: the plain beginFrame resets the sky, so the gradient has to be stored
  // afterwards.
  beginFrame(sky.bottom);
  impl_->sky = sky;
}

void Renderer::setLighting(const Lighting& lighting) {
  impl_->lighting = lighting;
}

// Opens a new pass; draws that follow go into it until the next call. The camera must therefore be
// set before the draws that should use it.
void Renderer::setCamera(const Mat4& view, const Mat4& projection, const PassOptions& options) {
  Impl& r = *impl_;
  if (r.passCount == r.passes.size()) r.passes.emplace_back();
  Impl::Pass& p = r.passes[r.passCount++];
  p.view = view;
  p.projection = projection;
  p.viewProjection = projection * view;
  // The inverse view matrix places the camera in the world: its first three columns are the
  // camera's axes and its translation is the camera's position. Billboards, ribbons and depth
  // sorting use these. Normalising removes scale from the axes.
  const Mat4 cameraWorld = view.inverse();
  p.right = xyz(cameraWorld.column(0)).normalized();
  p.up = xyz(cameraWorld.column(1)).normalized();
  p.forward = xyz(cameraWorld.column(2)).normalized();
  p.cameraPosition = cameraWorld.translationPart();
  // An orthographic projection leaves clip w at 1 whatever the depth, while a perspective one
  // takes w from the depth. The bottom matrix row therefore tells them apart. Ribbon code needs
  // this, since parallel views have no single eye point.
  p.orthographic = projection.at(3, 3) == 1.f && projection.at(3, 2) == 0.f;
  p.options = options;
  // The pass may be a reused one that still holds last frame's lists.
  p.opaque.clear();
  p.transparent.clear();
}

// Returns the pass opened last. When none is open it makes one, so scene draws have somewhere to
// go, and warns once in the renderer's lifetime. A later setCamera adds a pass after this one and
// does not replace it.
Renderer::Impl::Pass& Renderer::Impl::currentPass() {
  if (passCount == 0) {
    if (!warnedNoCamera) {
      warnedNoCamera = true;
      spdlog::warn("render: scene drawn before setCamera; using an identity camera");
    }
    if (passes.empty()) passes.emplace_back();
    Pass& p = passes[passCount++];
    // Wipes a reused pass, with its old matrices and lists. The axes are then set by hand, as the
    // billboard and ribbon code needs them.
    p = Pass{};
    p.right = Vec3::right(), p.up = Vec3::up(), p.forward = Vec3::forward();
  }
  return passes[passCount - 1];
}

// index points into meshItems when isMesh is true and into effectItems otherwise. Keeping both
// kinds in one list lets meshes and effects be ordered against each other. Depth is measured along
// the camera's forward axis.
void Renderer::Impl::addTransparent(Pass& pass, float depth, bool isMesh, uint32_t index) {
  pass.transparent.push_back({depth, isMesh, index});
}

void Renderer::drawMesh(MeshHandle mesh, const Material& material, const Mat4& world) {
  Impl& r = *impl_;
  const GpuMesh* m = r.mesh(mesh);
  // An unknown mesh is skipped before a pass is asked for, so it does not open one or cause the
  // missing-camera warning.
  if (!m) return;
  Impl::Pass& pass = r.currentPass();
  const auto index = static_cast<uint32_t>(r.meshItems.size());
  // Stores a copy of the material and matrix, and the mesh's handle parts rather than a pointer,
  // so the record does not depend on where the table keeps the mesh.
  r.meshItems.push_back({mesh.index, mesh.generation, material, world});
  if (material.blend == BlendMode::Opaque) {
    pass.opaque.push_back(index);
  } else {
    // The depth comes from the centre of the mesh's bounds, so a transparent mesh sorts as one
    // object and its own triangles are not ordered here.
    const Vec3 centre = world.transformPoint(m->bounds.center());
    r.addTransparent(pass, dot(centre - pass.cameraPosition, pass.forward), true, index);
  }
}

// Adds exactly four vertices of one colour. Effect code must keep the vertex count a multiple of
// four, because the number of the next quad is taken as the vertex count divided by four.
void Renderer::Impl::addEffectQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], uint32_t color) {
  for (int i = 0; i < 4; ++i)
    effectVertices.push_back({corners[i], uvs[i], color});
}

// Turns the points into a ribbon, one quad per segment. It cleans the points, measures the
// distance along the path, works out a sideways offset per point, then writes the quads as a
// single effect item. Neighbouring quads share their offsets at a joint, so no gap opens there.
void Renderer::drawLine(std::span<const Vec3> input, const LineStyle& style) {
  Impl& r = *impl_;
  Impl::Pass& pass = r.currentPass();

  // Repeated points would give a zero-length direction; drop them.
  thread_local std::vector<Vec3> pts;
  pts.clear();
  for (const Vec3& p : input) {
    // The limit is on the squared distance, so points closer than about a millionth of a unit
    // count as repeats.
    if (pts.empty() || (p - pts.back()).lengthSquared() > 1e-12f) pts.push_back(p);
  }
  // Closes the loop by repeating the first point: a square of 4 points becomes 5 points and 4
  // quads. If the input already ends on its first point, nothing is added.
  if (style.loop && pts.size() > 2 && (pts.front() - pts.back()).lengthSquared() > 1e-12f) {
    pts.push_back(pts.front());
  }
  if (pts.size() < 2) return;
  const size_t n = pts.size();
  // A real loop has at least three distinct points plus the repeated one. With fewer, such as
  // there and back again, the ends are treated as open.
  const bool closed = style.loop && n > 3;

  thread_local std::vector<float> along;  // distance from the first point
  along.assign(n, 0.f);
  for (size_t i = 1; i < n; ++i)
    along[i] = along[i - 1] + distance(pts[i - 1], pts[i]);
  const float total = along.back() > 0 ? along.back() : 1.f;

  // A negative end width, or a negative red in the end colour, means that the end matches the
  // start.
  const float endWidth = style.endWidth < 0 ? style.width : style.endWidth;
  const Color endColor = style.endColor.r < 0 ? style.color : style.endColor;
  // With a normal the ribbon lies flat in that plane; without one it turns to face the camera at
  // each point.
  const bool flat = style.normal.lengthSquared() > 0;
  const Vec3 flatNormal = style.normal.normalized();

  // Side offset at each point: perpendicular to the path and to the view (or the plane normal),
  // lengthened at corners so both segments keep their width (mitre, capped for sharp turns).
  thread_local std::vector<Vec3> side;
  thread_local std::vector<float> coverage;  // alpha scale of a ribbon widened to stay visible
  side.assign(n, {});
  coverage.assign(n, 1.f);
  // A ribbon thinner than about a pixel and a half breaks up into dashes when rasterised; draw
  // it that wide and fainter instead, keeping the same ink.
  const float scenePixels =
      static_cast<float>(r.window->pixelHeight()) * std::clamp(r.settings.renderScale, 0.25f, 2.f);
  // How many pixels a width of one unit covers at depth 1. If the projection's entry is 1 and the
  // scene is 1080 pixels high, that is 540; at depth 10 it is 54.
  const float pixelsPerUnitAtOne = pass.projection.at(1, 1) * 0.5f * scenePixels;
  for (size_t i = 0; i < n; ++i) {
    Vec3 in = i > 0 ? pts[i] - pts[i - 1] : Vec3{};
    Vec3 out = i + 1 < n ? pts[i + 1] - pts[i] : Vec3{};
    // The first and last points of a loop coincide. Giving both the same incoming and outgoing
    // segments makes their directions agree, so the seam is mitred like any other corner.
    if (closed && i == 0) in = pts[n - 1] - pts[n - 2];
    if (closed && i == n - 1) out = pts[1] - pts[0];
    in = in.normalized();
    out = out.normalized();
    // The tangent is the average of the two segment directions. On a full reversal they cancel
    // out, so one segment's direction is used instead.
    const Vec3 tangent = (in + out).lengthSquared() > 1e-8f ? (in + out).normalized()
                                                            : (out.lengthSquared() ? out : in);
    // In an orthographic view the sight lines are parallel, so one facing direction serves for the
    // whole line. In perspective it runs from the point to the camera.
    const Vec3 facing =
        flat ? flatNormal
             : (pass.orthographic ? -pass.forward : (pass.cameraPosition - pts[i]).normalized());
    Vec3 s = cross(tangent, facing).normalized();
    const Vec3 segment = out.lengthSquared() > 0 ? out : in;
    const Vec3 segmentSide = cross(segment, facing).normalized();
    const float cosine = dot(s, segmentSide);
    // Dividing by the cosine of half the turn keeps the segment width: a right-angle corner seen
    // face-on has cosine 0.707 and the offset grows by 1.41. The floor of 0.35 limits growth to
    // about 2.86 times, or sharp turns would shoot out long spikes.
    s = s * (1.f / std::max(cosine, 0.35f));
    // Share of the path's length rather than of its points, so width and colour change evenly when
    // points are unevenly spaced.
    const float t = along[i] / total;
    float width = style.width + (endWidth - style.width) * t;
    const Vec3 toPoint = pts[i] - pass.cameraPosition;
    // The lower limit keeps the division below finite for points at or behind the camera.
    const float depth = pass.orthographic ? 1.f : std::max(dot(toPoint, pass.forward), 1e-3f);
    const Vec3 view = pass.orthographic ? pass.forward : toPoint.normalized();
    const float across = dot(segmentSide, view);  // flat ribbons shrink when seen edge-on
    // The root is the part of the side direction that is square to the view. A ribbon facing the
    // camera has across = 0 and keeps its width; a flat one with across = 0.8 appears 0.6 times as
    // wide.
    const float pixels =
        width * pixelsPerUnitAtOne / depth * std::sqrt(std::max(1.f - across * across, 0.f));
    constexpr float kMinPixels = 1.5f;
    // With 540 pixels per unit, a width of 0.02 at depth 10 is 1.08 pixels: alpha is scaled by
    // 0.72 and the width grows to about 0.028. Zero is left out, as it would divide by zero; it
    // means no width, or a ribbon seen exactly edge-on.
    if (pixels < kMinPixels && pixels > 0.f) {
      coverage[i] = pixels / kMinPixels;
      width *= kMinPixels / pixels;
    }
    // Half the width, because the quads extend by this offset on both sides of the path.
    side[i] = s * (0.5f * width);
  }

  // Number of the first quad this call adds, taken before any vertices are pushed.
  const auto first = static_cast<uint32_t>(r.effectVertices.size() / 4);
  Vec3 centre{};
  for (size_t i = 0; i + 1 < n; ++i) {
    const float t0 = along[i] / total, t1 = along[i + 1] / total;
    const Vec3 corners[4] = {pts[i] - side[i], pts[i + 1] - side[i + 1], pts[i + 1] + side[i + 1],
                             pts[i] + side[i]};
    // u runs along the whole path from 0 to 1, and v across the ribbon from 0 to 1.
    const Vec2 uvs[4] = {{t0, 0}, {t1, 0}, {t1, 1}, {t0, 1}};
    Color a = lerpColor(style.color, endColor, t0), b = lerpColor(style.color, endColor, t1);
    // Colours and coverage differ between the two ends of a segment, so the vertices are pushed
    // one by one here instead of through addEffectQuad.
    a.a *= coverage[i];
    b.a *= coverage[i + 1];
    const uint32_t c0 = packColor(a), c1 = packColor(b);
    r.effectVertices.push_back({corners[0], uvs[0], c0});
    r.effectVertices.push_back({corners[1], uvs[1], c1});
    r.effectVertices.push_back({corners[2], uvs[2], c1});
    r.effectVertices.push_back({corners[3], uvs[3], c0});
    centre += pts[i];
  }
  // Mean of the points the segments start from. In a loop the repeated last point is thereby left
  // out and no corner counts twice.
  centre = centre / static_cast<float>(n - 1);
  const auto index = static_cast<uint32_t>(r.effectItems.size());
  r.effectItems.push_back(
      {shaders::kEffectLine, style.blend, 0, first, static_cast<uint32_t>(n - 1), {}, 1.f});
  r.addTransparent(pass, dot(centre - pass.cameraPosition, pass.forward), false, index);
}

// Lays the text out in a flat block, then places the block in the world along the matrix's x and y
// axes. One call makes one effect item, sorted by the matrix's origin.
void Renderer::drawText3D(std::string_view text, const TextStyle& style, const Mat4& world,
                          bool faceCamera) {
  Impl& r = *impl_;
  Font* font = r.styleFont(style);
  if (!font || text.empty() || style.size <= 0) return;
  Impl::Pass& pass = r.currentPass();

  // The scratch list is shared with drawText, so it is emptied before the layout adds to it.
  r.glyphScratch.clear();
  const Vec2 block = layoutText(*font, r.atlas, text, style, &r.glyphScratch);
  if (r.glyphScratch.empty()) return;
  const float ax =
      style.hAlign == HAlign::Left ? 0.f : (style.hAlign == HAlign::Center ? 0.5f : 1.f);
  const float ay =
      style.vAlign == VAlign::Top ? 0.f : (style.vAlign == VAlign::Middle ? 0.5f : 1.f);
  // Layout starts at the block's top left with y pointing up, so lines run towards negative y. A
  // block 4 wide and 2 high, centred both ways, moves by (-2, +1) and then spans -2..2 and 1..-1.
  const Vec2 offset{-block.x * ax, block.y * ay};

  const Vec3 origin = world.translationPart();
  Vec3 right = xyz(world.column(0)), up = xyz(world.column(1));
  // Swaps the matrix's directions for the camera's but keeps their lengths, so scaling still
  // applies while rotation does not.
  if (faceCamera) {
    right = pass.right * right.length();
    up = pass.up * up.length();
  }
  const uint32_t color = packColor(style.color);
  const auto first = static_cast<uint32_t>(r.effectVertices.size() / 4);
  for (const GlyphQuad& q : r.glyphScratch) {
    const float x0 = q.x0 + offset.x, x1 = q.x1 + offset.x;
    const float y0 = q.y0 + offset.y, y1 = q.y1 + offset.y;
    const Vec3 corners[4] = {origin + right * x0 + up * y0, origin + right * x1 + up * y0,
                             origin + right * x1 + up * y1, origin + right * x0 + up * y1};
    const Vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    r.addEffectQuad(corners, uvs, color);
  }
  // The glyph shape ends where the distance field equals kSdfEdge, and lower values lie further
  // outside. A wider outline therefore lowers this threshold, and the floor of 0.02 keeps it above
  // the field's zero.
  const float outlineEdge =
      style.outlineWidth > 0
          ? std::max(Font::kSdfEdge - style.outlineWidth * Font::kBakeEm * Font::kSdfPerPixel,
                     0.02f)
          : 1.f;
  const auto index = static_cast<uint32_t>(r.effectItems.size());
  r.effectItems.push_back({shaders::kEffectSdfText, BlendMode::Alpha, r.atlasTexture, first,
                           static_cast<uint32_t>(r.glyphScratch.size()), style.outlineColor,
                           outlineEdge});
  r.addTransparent(pass, dot(origin - pass.cameraPosition, pass.forward), false, index);
}

// Builds one camera-facing square per particle and records them as a single item. The group is
// sorted against other transparent things by its mean position, and inside it the particles keep
// the order given.
void Renderer::drawParticles(std::span<const Particle> particles, const ParticleStyle& style) {
  Impl& r = *impl_;
  if (particles.empty()) return;
  Impl::Pass& pass = r.currentPass();
  const auto first = static_cast<uint32_t>(r.effectVertices.size() / 4);
  Vec3 centre{};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : particles) {
    const float h = p.size * 0.5f;
    // Half size and rotation are folded into c and s, so the axes below already have the right
    // length. A quarter turn gives c = 0 and s = h: the square's right side then points along the
    // camera's up.
    const float c = std::cos(p.rotation) * h, s = std::sin(p.rotation) * h;
    const Vec3 ax = pass.right * c + pass.up * s;  // rotated right
    const Vec3 ay = pass.up * c - pass.right * s;  // rotated up
    const Vec3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                             p.position - ax + ay};
    r.addEffectQuad(corners, uvs, packColor(p.color));
    centre += p.position;
  }
  centre = centre / static_cast<float>(particles.size());
  const auto index = static_cast<uint32_t>(r.effectItems.size());
  r.effectItems.push_back({shaders::kEffectTexture,
                           style.blend,
                           r.textureId(style.texture, r.dotTexture),
                           first,
                           static_cast<uint32_t>(particles.size()),
                           {},
                           1.f});
  r.addTransparent(pass, dot(centre - pass.cameraPosition, pass.forward), false, index);
}

void Renderer::drawQuad3D(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                          TextureHandle texture, BlendMode blend) {
  Impl& r = *impl_;
  if (color.a <= 0) return;
  Impl::Pass& pass = r.currentPass();
  const auto first = static_cast<uint32_t>(r.effectVertices.size() / 4);
  r.addEffectQuad(corners, uvs, packColor(color));
  const auto index = static_cast<uint32_t>(r.effectItems.size());
  r.effectItems.push_back({shaders::kEffectTexture,
                           blend == BlendMode::Opaque ? BlendMode::Alpha : blend,
                           r.textureId(texture, r.whiteTexture),
                           first,
                           1,
                           {},
                           1.f});
  const Vec3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  r.addTransparent(pass, dot(centre - pass.cameraPosition, pass.forward), false, index);
}

// Draws a dark soft disc on a surface: a quad in the plane of the normal, with black as its colour
// and the dot texture for its falloff. The radius reaches the middle of the quad's sides, where
// the dot has faded out.
void Renderer::drawContactShadow(Vec3 center, float radius, float opacity, Vec3 normal) {
  Impl& r = *impl_;
  if (radius <= 0 || opacity <= 0) return;
  Impl::Pass& pass = r.currentPass();
  const Vec3 n = normal.lengthSquared() > 0 ? normal.normalized() : Vec3::up();
  // The helper axis must not be parallel to n, or the cross product would vanish. For a floor, n
  // is straight up and the forward axis is used instead.
  const Vec3 u = cross(std::abs(n.y) < 0.9f ? Vec3::up() : Vec3::forward(), n).normalized();
  const Vec3 v = cross(n, u);
  // Lifted a hair off the surface so the two do not fight over depth.
  const Vec3 c = center + n * 0.003f;
  const Vec3 corners[4] = {c - u * radius - v * radius, c + u * radius - v * radius,
                           c + u * radius + v * radius, c - u * radius + v * radius};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const auto first = static_cast<uint32_t>(r.effectVertices.size() / 4);
  r.addEffectQuad(corners, uvs, packColor({0, 0, 0, std::min(opacity, 1.f)}));

  // Extends the previous item when it is the last thing in this pass's transparent list, has the
  // same look and its quads end just where this one starts. A row of shadows then costs one item,
  // sorted by the depth of the first.
  if (!pass.transparent.empty() && !pass.transparent.back().isMesh) {
    Impl::EffectItem& last = r.effectItems[pass.transparent.back().index];
    if (last.mode == shaders::kEffectTexture && last.texture == r.dotTexture &&
        last.blend == BlendMode::Alpha && last.firstQuad + last.quadCount == first) {
      ++last.quadCount;
      return;
    }
  }
  const auto index = static_cast<uint32_t>(r.effectItems.size());
  r.effectItems.push_back(
      {shaders::kEffectTexture, BlendMode::Alpha, r.dotTexture, first, 1, {}, 1.f});
  r.addTransparent(pass, dot(c - pass.cameraPosition, pass.forward), false, index);
}

// --- Interface pass ---

void Renderer::Impl::roundedRect(const Rect& rect, Color color, float cornerRadius,
                                 float thickness) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  // A radius beyond half the shorter side has no meaning: a 100 x 20 rectangle asked for radius 30
  // gets 10 and so has fully round ends.
  const float radius = std::clamp(cornerRadius, 0.f, std::min(hw, hh));
  // One pixel of margin so the edge can fade out smoothly when the rectangle is transformed.
  const float m = 1.f;
  const Vec2 c{rect.x + hw, rect.y + hh};
  const Vec2 corners[4] = {{c.x - hw - m, c.y - hh - m},
                           {c.x + hw + m, c.y - hh - m},
                           {c.x + hw + m, c.y + hh + m},
                           {c.x - hw - m, c.y + hh + m}};
  const Vec2 local[4] = {
      {-hw - m, -hh - m}, {hw + m, -hh - m}, {hw + m, hh + m}, {-hw - m, hh + m}};
  const float params[4] = {hw, hh, radius, thickness};
  ui.quad(corners, local, color, color, params,
          thickness > 0 ? shaders::kUiRectOutline : shaders::kUiRect, 0);
}

void Renderer::drawRect(const Rect& rect, Color color, float cornerRadius) {
  impl_->roundedRect(rect, color, cornerRadius, 0.f);
}

void Renderer::drawRectOutline(const Rect& rect, Color color, float thickness, float cornerRadius) {
  // Non-positive thickness must stop here, because roundedRect takes zero to mean a filled
  // rectangle.
  if (thickness > 0) impl_->roundedRect(rect, color, cornerRadius, thickness);
}

// An unknown texture draws nothing; there is no white fallback as in drawQuad3D. The uv rectangle
// selects part of the picture: {0.5, 0, 0.5, 1} shows its right half.
void Renderer::drawImage(TextureHandle texture, const Rect& rect, Color tint, const Rect& uv) {
  const GpuTexture* t = impl_->texture(texture);
  if (!t || rect.width <= 0 || rect.height <= 0) return;
  const Vec2 corners[4] = {
      {rect.x, rect.y}, {rect.right(), rect.y}, {rect.right(), rect.top()}, {rect.x, rect.top()}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.right(), uv.y}, {uv.right(), uv.top()}, {uv.x, uv.top()}};
  const float params[4] = {0, 0, 0, 0};
  impl_->ui.quad(corners, uvs, tint, tint, params, shaders::kUiImage, t->id);
}

// Places laid-out text inside the box and emits one UI quad per glyph. The box is used for
// alignment alone: it does not wrap or cut the text, so a larger block sticks out. Use pushClip to
// cut it.
void Renderer::drawText(std::string_view text, const TextStyle& style, const Rect& box) {
  Impl& r = *impl_;
  Font* font = r.styleFont(style);
  if (!font || text.empty() || style.size <= 0) return;
  r.glyphScratch.clear();
  const Vec2 block = layoutText(*font, r.atlas, text, style, &r.glyphScratch);
  float left = box.x;
  if (style.hAlign == HAlign::Center) left = box.x + (box.width - block.x) * 0.5f;
  if (style.hAlign == HAlign::Right) left = box.right() - block.x;
  float top = box.top();
  // y points up and top is where the block starts. For a box at y = 10 with height 40 and a block
  // 20 high, top is 40 and the text spans 40 down to 20, centred on 30.
  if (style.vAlign == VAlign::Middle) top = box.y + (box.height + block.y) * 0.5f;
  if (style.vAlign == VAlign::Bottom) top = box.y + block.y;

  // Small text reads better slightly heavier; the outline edge sits further out in the field.
  const float thicken = style.size < 20.f ? (20.f - style.size) * 0.004f : 0.f;
  const float edge = Font::kSdfEdge - thicken;
  // Measured from the thickened edge, so the outline keeps its width on small text. Without an
  // outline both thresholds are equal, which leaves no band between them.
  const float outlineEdge =
      style.outlineWidth > 0
          ? std::max(edge - style.outlineWidth * Font::kBakeEm * Font::kSdfPerPixel, 0.02f)
          : edge;
  const float params[4] = {outlineEdge, edge, 0, 0};
  for (const GlyphQuad& q : r.glyphScratch) {
    const Vec2 corners[4] = {{left + q.x0, top + q.y0},
                             {left + q.x1, top + q.y0},
                             {left + q.x1, top + q.y1},
                             {left + q.x0, top + q.y1}};
    const Vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    r.ui.quad(corners, uvs, style.color, style.outlineColor, params, shaders::kUiText, 0);
  }
}

// Runs the same layout as the draw methods but keeps no glyphs, so the size agrees with what they
// will place. Without a usable font, or for a size of zero or less, the result is zero.
Vec2 Renderer::measureText(std::string_view text, const TextStyle& style) {
  Font* font = impl_->styleFont(style);
  if (!font || style.size <= 0) return {};
  return layoutText(*font, impl_->atlas, text, style, nullptr);
}

// Clips, opacity and transforms are kept by the UI recorder and affect quads recorded while they
// are pushed, so each push needs its pop. 3D draws do not go through them.
void Renderer::pushClip(const Rect& rect) {
  impl_->ui.pushClip(rect);
}
void Renderer::popClip() {
  impl_->ui.popClip();
}
void Renderer::pushOpacity(float opacity) {
  impl_->ui.pushOpacity(opacity);
}
void Renderer::popOpacity() {
  impl_->ui.popOpacity();
}
void Renderer::pushTransform(const Transform2D& transform) {
  impl_->ui.pushTransform(transform);
}
void Renderer::popTransform() {
  impl_->ui.popTransform();
}

// --- Finishing ---

void Renderer::endFrame() {
  Impl& r = *impl_;
  // Without an open frame, the lists may still hold the last one. Starting an empty frame avoids
  // drawing them again; it uses the last clear colour and no sky.
  if (!r.frameOpen) beginFrame(r.clearColor);
  r.drawFrame();
  r.frameOpen = false;
}

void Renderer::finish() {
  // Blocks until the GPU has completed the commands issued so far, so it costs time if called in
  // each frame.
  glFinish();
}

// Copies the window's picture to memory with the top row first. It waits for the GPU, and it
// should run before the buffers are swapped, since GL leaves the back buffer undefined after a
// swap.
Image Renderer::readPixels() {
  const int w = impl_->window->pixelWidth(), h = impl_->window->pixelHeight();
  Image image(w, h);
  if (image.empty()) return image;
  GLint doubleBuffered = 0;
  glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // A double-buffered window is drawn in its back buffer, while one with a single buffer has just
  // the front.
  glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
  std::vector<uint8_t> raw(image.pixels.size());
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = static_cast<size_t>(w) * 4;
  // GL returns the bottom row first and Image keeps the top row first, so the rows are reversed,
  // the counterpart of flipRows on upload.
  for (int y = 0; y < h; ++y) {
    std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row,
                image.pixels.data() + static_cast<size_t>(y) * row);
  }
  for (size_t i = 3; i < image.pixels.size(); i += 4)
    image.pixels[i] = 255;  // opaque window
  return image;
}

// Returns a reference to the renderer's own record, so copy it to keep the numbers, and do not
// hold it beyond the renderer's life.
const FrameStats& Renderer::stats() const {
  return impl_->stats;
}

}  // namespace engine::render
