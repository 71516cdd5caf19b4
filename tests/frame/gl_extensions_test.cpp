// Which extension entry points the runtime fetches on this machine's GL (Mesa).
#include "frame/gl_extensions.h"

#include "support/runtime_fixture.h"

namespace {

// The fixture adds nothing; the test calls Start before querying GL, since glGetString needs a
// current context.
class GlExtensionTableTest : public RuntimeTest {};

TEST_F(GlExtensionTableTest, MesaProvidesEveryEntryUnderItsOwnExtension) {
  Start();
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(list, nullptr);
  // ASSERT stops the test as soon as an extension is missing, naming it, instead of reporting
  // every entry point it would lack.
  for (const char* extension : {"GL_ARB_multitexture", "GL_ARB_vertex_buffer_object",
                                "GL_ARB_shader_objects", "GL_ARB_vertex_shader"}) {
    ASSERT_TRUE(ravelin::HasExtensionToken(list, extension)) << extension << " missing on this driver";
  }
  const ravelin::GlExtensionTable& t = ravelin::GlExtensions();
  // Every function pointer is cast to const void* so all 25 entries fit in one array: 3
  // multitexture, 7 buffer-object and 15 shader entry points, in that order.
  const void* entries[] = {
      reinterpret_cast<const void*>(t.glActiveTextureARB), reinterpret_cast<const void*>(t.glMultiTexCoord2fARB),
      reinterpret_cast<const void*>(t.glClientActiveTextureARB), reinterpret_cast<const void*>(t.glGenBuffersARB),
      reinterpret_cast<const void*>(t.glBindBufferARB), reinterpret_cast<const void*>(t.glBufferDataARB),
      reinterpret_cast<const void*>(t.glDeleteBuffersARB), reinterpret_cast<const void*>(t.glMapBufferARB),
      reinterpret_cast<const void*>(t.glUnmapBufferARB), reinterpret_cast<const void*>(t.glGetBufferParameterivARB),
      reinterpret_cast<const void*>(t.glCreateProgramObjectARB), reinterpret_cast<const void*>(t.glDeleteObjectARB),
      reinterpret_cast<const void*>(t.glCreateShaderObjectARB), reinterpret_cast<const void*>(t.glShaderSourceARB),
      reinterpret_cast<const void*>(t.glCompileShaderARB), reinterpret_cast<const void*>(t.glGetObjectParameterivARB),
      reinterpret_cast<const void*>(t.glAttachObjectARB), reinterpret_cast<const void*>(t.glGetInfoLogARB),
      reinterpret_cast<const void*>(t.glLinkProgramARB), reinterpret_cast<const void*>(t.glUseProgramObjectARB),
      reinterpret_cast<const void*>(t.glGetUniformLocationARB), reinterpret_cast<const void*>(t.glUniform1fARB),
      reinterpret_cast<const void*>(t.glUniform1iARB), reinterpret_cast<const void*>(t.glGetAttribLocationARB),
      reinterpret_cast<const void*>(t.glVertexAttrib1fARB)};
  // A failure names the index, so entry 3, for example, points at glGenBuffersARB.
  for (std::size_t i = 0; i < std::size(entries); ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
}

}  // namespace
