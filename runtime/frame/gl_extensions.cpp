#include "frame/gl_extensions.h"

#include <cstring>

#include "platform/window.h"

namespace ravelin {

GlExtensionTable& GlExtensions() {
  static GlExtensionTable table;
  return table;
}

namespace {
template <typename Entry>
void Fetch(Entry& entry, const char* name) {
  entry = reinterpret_cast<Entry>(platform::GlProcAddress(name));
}
}  // namespace

void LoadGlExtensions() {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr) return;
  GlExtensionTable& t = GlExtensions();
  if (std::strstr(list, "GL_ARB_multitexture") != nullptr) {
    Fetch(t.glActiveTextureARB, "glActiveTextureARB");
    Fetch(t.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
    Fetch(t.glClientActiveTextureARB, "glClientActiveTextureARB");
    Fetch(t.glGenBuffersARB, "glGenBuffersARB");
    Fetch(t.glBindBufferARB, "glBindBufferARB");
    Fetch(t.glBufferDataARB, "glBufferDataARB");
    Fetch(t.glDeleteBuffersARB, "glDeleteBuffersARB");
    Fetch(t.glMapBufferARB, "glMapBufferARB");
    Fetch(t.glUnmapBufferARB, "glUnmapBufferARB");
    Fetch(t.glGetBufferParameterivARB, "glGetBufferParameterivARB");
  }
  if (std::strstr(list, "GL_ARB_fragment_program") != nullptr) {
    Fetch(t.glCreateProgramObjectARB, "glCreateProgramObjectARB");
    Fetch(t.glDeleteObjectARB, "glDeleteObjectARB");
    Fetch(t.glCreateShaderObjectARB, "glCreateShaderObjectARB");
    Fetch(t.glShaderSourceARB, "glShaderSourceARB");
    Fetch(t.glCompileShaderARB, "glCompileShaderARB");
    Fetch(t.glGetObjectParameterivARB, "glGetObjectParameterivARB");
    Fetch(t.glAttachObjectARB, "glAttachObjectARB");
    Fetch(t.glGetInfoLogARB, "glGetInfoLogARB");
    Fetch(t.glLinkProgramARB, "glLinkProgramARB");
    Fetch(t.glUseProgramObjectARB, "glUseProgramObjectARB");
    Fetch(t.glGetUniformLocationARB, "glGetUniformLocationARB");
    Fetch(t.glUniform1fARB, "glUniform1fARB");
    Fetch(t.glUniform1iARB, "glUniform1iARB");
    Fetch(t.glGetAttribLocationARB, "glGetAttribLocationARB");
    Fetch(t.glVertexAttrib1fARB, "glVertexAttrib1fARB");
  }
}

bool HasExtensionToken(std::string_view list, std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t at = list.find(name); at != std::string_view::npos;
       at = list.find(name, at + 1)) {
    bool startsToken = at == 0 || list[at - 1] == ' ';
    std::size_t end = at + name.size();
    bool endsToken = end == list.size() || list[end] == ' ';
    if (startsToken && endsToken) return true;
  }
  return false;
}

}  // namespace ravelin
