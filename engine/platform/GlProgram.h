// A linked GLSL program with its uniform locations looked up once. Internal to engine/platform.
#pragma once

#include <epoxy/gl.h>
#include <string>

namespace engine::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's log in `error`.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine::render
