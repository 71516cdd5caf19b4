/*
 * Fills one process-wide table of OpenGL entry points from the context current at the time of the
 * call. LoadGlExtensions clears the table, reads the extension string and the GL version, and
 * hands both to one loader per group. Each loader looks names up through the platform's
 * proc-address lookup, under the extension's suffixed names or under core names when only the
 * version has them. Groups that qualify for neither keep null entries. FramebufferEntryReport
 * walks the same framebuffer list as its loader, so report and table stay in step.
 */
#include "frame/gl_extensions.h"

#include <cstdio>
#include <string>

#include "platform/window.h"

namespace ravelin {

// Made on first call and shared by the whole process; LoadGlExtensions refills it for each new
// context.
GlExtensionTable& GlExtensions() {
  static GlExtensionTable table;
  return table;
}

namespace {
template <typename Entry>
void Fetch(Entry& entry, const char* name) {
  // Whatever the lookup returns is cast to the entry's own pointer type; the group checks decide
  // whether a name is looked up at all.
  entry = reinterpret_cast<Entry>(platform::GlProcAddress(name));
}

// Major * 10 + minor of the context's GL_VERSION ("4.5 (Compatibility ...)"), 0 when unreadable.
int GlVersionNumber() {
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Only a single-digit major followed by a dot is read: "4.5" gives 45, while "10.0" or text with
  // no dot in second place gives 0.
  if (text == nullptr || text[0] < '0' || text[0] > '9' || text[1] != '.') return 0;
  // A non-digit after the dot counts as minor 0, so "2." gives 20.
  return (text[0] - '0') * 10 + (text[2] >= '0' && text[2] <= '9' ? text[2] - '0' : 0);
}

// Each group is fetched only where the extension that defines its entry points
// is announced as a whole token (or, for the ones that became core under the
// same names less the suffix, where the GL version has them).
void LoadMultitexture(GlExtensionTable& t, std::string_view list, int version) {
  if (HasExtensionToken(list, "GL_ARB_multitexture")) {
    Fetch(t.glActiveTextureARB, "glActiveTextureARB");
    Fetch(t.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
    Fetch(t.glClientActiveTextureARB, "glClientActiveTextureARB");
  } else if (version >= 13) {
    // The core names of GL 1.3 go into the ARB-named fields, so callers use one field either way.
    Fetch(t.glActiveTextureARB, "glActiveTexture");
    Fetch(t.glMultiTexCoord2fARB, "glMultiTexCoord2f");
    Fetch(t.glClientActiveTextureARB, "glClientActiveTexture");
  }
}

void LoadBufferObjects(GlExtensionTable& t, std::string_view list, int version) {
  const bool arb = HasExtensionToken(list, "GL_ARB_vertex_buffer_object");
  if (!arb && version < 15) return;
  const char* suffix = arb ? "ARB" : "";
  // With the extension glGenBuffers is looked up as glGenBuffersARB; without it, from GL 1.5, the
  // plain core name is used.
  auto fetch = [suffix](auto& entry, std::string name) { Fetch(entry, (name + suffix).c_str()); };
  fetch(t.glGenBuffersARB, "glGenBuffers");
  fetch(t.glBindBufferARB, "glBindBuffer");
  fetch(t.glBufferDataARB, "glBufferData");
  fetch(t.glDeleteBuffersARB, "glDeleteBuffers");
  fetch(t.glMapBufferARB, "glMapBuffer");
  fetch(t.glUnmapBufferARB, "glUnmapBuffer");
  fetch(t.glGetBufferParameterivARB, "glGetBufferParameteriv");
}

void LoadShaderObjects(GlExtensionTable& t, std::string_view list) {
  // No core fallback here: without the extension these entries stay null.
  if (HasExtensionToken(list, "GL_ARB_shader_objects")) {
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
  }
  // Vertex attributes by name belong to the vertex shader extension.
  if (HasExtensionToken(list, "GL_ARB_vertex_shader")) {
    Fetch(t.glGetAttribLocationARB, "glGetAttribLocationARB");
    Fetch(t.glVertexAttrib1fARB, "glVertexAttrib1fARB");
  }
}
// The framebuffer entry points with their names, in the order of the report.
template <typename Visit>
void ForEachFramebufferEntry(GlExtensionTable& t, Visit visit) {
  visit(t.glBindRenderbufferEXT, "glBindRenderbuffer");
  visit(t.glDeleteRenderbuffersEXT, "glDeleteRenderbuffers");
  visit(t.glGenRenderbuffersEXT, "glGenRenderbuffers");
  visit(t.glRenderbufferStorageEXT, "glRenderbufferStorage");
  visit(t.glBindFramebufferEXT, "glBindFramebuffer");
  visit(t.glDeleteFramebuffersEXT, "glDeleteFramebuffers");
  visit(t.glGenFramebuffersEXT, "glGenFramebuffers");
  visit(t.glCheckFramebufferStatusEXT, "glCheckFramebufferStatus");
  visit(t.glFramebufferTexture2DEXT, "glFramebufferTexture2D");
  visit(t.glFramebufferRenderbufferEXT, "glFramebufferRenderbuffer");
  visit(t.glGetFramebufferAttachmentParameterivEXT, "glGetFramebufferAttachmentParameteriv");
}

// The EXT entry points, or the core ones of GL 3.0 and ARB_framebuffer_object,
// which take the same arguments and enumerants under names without the suffix.
void LoadFramebufferObjects(GlExtensionTable& t, std::string_view list, int version) {
  const bool ext = HasExtensionToken(list, "GL_EXT_framebuffer_object");
  // EXT wins when announced, so glBindFramebuffer is looked up as glBindFramebufferEXT; otherwise
  // GL 3.0 or the ARB extension supplies the unsuffixed names.
  if (!ext && version < 30 && !HasExtensionToken(list, "GL_ARB_framebuffer_object")) return;
  const char* suffix = ext ? "EXT" : "";
  ForEachFramebufferEntry(t, [suffix](auto& entry, std::string name) { Fetch(entry, (name + suffix).c_str()); });
}
}  // namespace

std::vector<std::string> FramebufferEntryReport() {
  std::vector<std::string> lines;
  ForEachFramebufferEntry(GlExtensions(), [&lines](auto& entry, std::string name) {
    char line[96];
    // The name always carries EXT, whichever name was fetched; "%4s" right-aligns the status,
    // giving "[  OK]" or "[FAIL]".
    std::snprintf(line, sizeof line, "ext: %-35s   [%4s]", (name + "EXT").c_str(), entry != nullptr ? "OK" : "FAIL");
    lines.emplace_back(line);
  });
  return lines;
}

void LoadGlExtensions() {
  GlExtensionTable& t = GlExtensions();
  t = GlExtensionTable{};  // nothing of an earlier context survives
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // With no extension string, for example with no current context, every entry stays null after
  // the reset.
  if (list == nullptr) return;
  const int version = GlVersionNumber();
  LoadMultitexture(t, list, version);
  LoadBufferObjects(t, list, version);
  LoadShaderObjects(t, list);
  LoadFramebufferObjects(t, list, version);
}

bool HasExtensionToken(std::string_view list, std::string_view name) {
  // An empty name would be found at offset 0 of any list, so it is refused.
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
