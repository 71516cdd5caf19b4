// GLSL shader slots on Mesa's real compiler under Xvfb: a program colours the
// window from a uniform and two textures, read back exactly; failed compiles,
// links and missing sources leave the slot empty with the driver's message in
// the log.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <fstream>

#include "frame/gl_extensions.h"
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/picture_files.h"
#include "gfx3d/engine3d.h"
#include "support/runtime_fixture.h"

namespace {

using ravelin::gfx3d::Engine3D;

const char kPassVertex[] = "void main() { gl_Position = gl_Vertex; }\n";
const char kLevelFragment[] =
    "uniform float level;\n"
    "void main() { gl_FragColor = vec4(level, 0.2, 0.6, 1.0); }\n";

class ShaderTest : public RuntimeTest {
 protected:
  std::string Source(const std::string& name, const std::string& text) const {
    const std::string path = tempDir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static RtString Rt(const std::string& text) { return RtString(text.c_str()); }
  // Every pixel of the window after a quad over all of it; the vertex stage
  // passes the corners through as clip coordinates.
  std::vector<RtInt> DrawWholeWindow() const {
    ravelin::DrawingRenderer()->HandOverGl();
    // Identity matrices: the fixed-function pipeline maps the corners as the shaders do.
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
      glMatrixMode(mode);
      glPushMatrix();
      glLoadIdentity();
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
      glMatrixMode(mode);
      glPopMatrix();
    }
    return ReadFrame();
  }
  static bool All(const std::vector<RtInt>& frame, RtInt colour) {
    return std::all_of(frame.begin(), frame.end(), [colour](RtInt c) { return c == colour; });
  }
  std::vector<std::string> LogLines() const { return ravelin::testing::ReadLines(LogPath()); }
  bool LogHas(const std::string& line) const {
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  const ravelin::gfx3d::ShaderTable::Slot& Slot(int slot) const { return *Engine3D()->shaders.Find(slot); }
  static GLint CurrentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
  }
};

TEST_F(ShaderTest, UniformColoursTheWholeWindowExactly) {
  Start();
  ASSERT_EQ(SHADER_LOAD(0, Rt(Source("pass.vert", kPassVertex)), Rt(Source("level.frag", kLevelFragment))), 1);
  SHADER_USE(0);
  EXPECT_NE(CurrentProgram(), 0);
  for (int level : {102, 204, 0, 255}) {
    SHADER_UNIFORM("level", level / 255.0);
    EXPECT_TRUE(All(DrawWholeWindow(), level + 51 * 256 + 153 * 65536)) << level;
  }
  // Back to the fixed-function pipeline: the quad takes the current colour,
  // and a uniform has nothing to go to (no message either).
  SHADER_USE(-1);
  EXPECT_EQ(CurrentProgram(), 0);
  const std::size_t logLength = LogLines().size();
  SHADER_UNIFORM("level", 0.5);
  EXPECT_EQ(LogLines().size(), logLength);
  glDisable(GL_TEXTURE_2D);
  glColor4ub(10, 20, 30, 255);
  const std::vector<RtInt> fixed = DrawWholeWindow();
  EXPECT_TRUE(All(fixed, 10 + 20 * 256 + 30 * 65536)) << std::hex << fixed[0];
}

TEST_F(ShaderTest, TexturesReachTheirUnitsThroughTextureId1And2) {
  Start();
  const std::string red = ravelin::testing::WriteBmp(tempDir_ + "/red.bmp", 4, 4, [](int, int) { return 0x0000FF; });
  const std::string green = ravelin::testing::WriteBmp(tempDir_ + "/green.bmp", 4, 4, [](int, int) { return 0x00FF00; });
  SPRITE_LOAD(Rt(red), 1);
  SPRITE_LOAD(Rt(green), 2);
  const std::string fragment =
      "uniform sampler2D TextureID1;\nuniform sampler2D TextureID2;\n"
      "void main() { gl_FragColor = vec4(texture2D(TextureID1, vec2(0.5)).r, texture2D(TextureID2, vec2(0.5)).g, 0.0, 1.0); }\n";
  ASSERT_EQ(SHADER_LOAD(3, Rt(Source("pass.vert", kPassVertex)), Rt(Source("two.frag", fragment))), 1);
  SHADER_USE(3);
  SHADER_TEXTURES(1, 2);
  EXPECT_TRUE(All(DrawWholeWindow(), 0x00FFFF));
  // The units swapped: only the red texture's red channel is left.
  SHADER_TEXTURES(2, 1);
  EXPECT_TRUE(All(DrawWholeWindow(), 0x000000));
  // The next frame starts without a program.
  FRAME_SHOW();
  EXPECT_EQ(Engine3D()->shaders.Current(), -1);
  EXPECT_EQ(CurrentProgram(), 0);
}

TEST_F(ShaderTest, FailedCompileLogsTheCompilerAndLeavesTheSlotEmpty) {
  Start();
  const std::string broken = Source("broken.frag", "void main() { gl_FragColor = vec4(1.0) + undefinedThing; }\n");
  ASSERT_EQ(SHADER_LOAD(7, Rt(Source("pass.vert", kPassVertex)), Rt(Source("level.frag", kLevelFragment))), 1);
  SHADER_USE(7);
  const std::size_t before = LogLines().size();
  EXPECT_EQ(SHADER_LOAD(7, Rt(Source("pass.vert", kPassVertex)), Rt(broken)), 0);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), before + 2);
  EXPECT_EQ(lines.back(), "fragment shader failed");
  // The compiler's own messages, one a line, come first; one names what it did not know.
  EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end() - 1,
                          [](const std::string& line) { return line.find("undefinedThing") != std::string::npos; }));
  EXPECT_EQ(Slot(7).program, 0u);
  EXPECT_EQ(Slot(7).vertexShader, 0u);
  EXPECT_EQ(Slot(7).fragmentShader, 0u);
  // The slot was current: it now runs the fixed-function pipeline.
  EXPECT_EQ(CurrentProgram(), 0);

  // A vertex stage the linker cannot match with its fragment stage.
  const std::string vertexOut = Source("out.vert", "varying vec3 tint;\nvoid main() { tint = vec3(1.0); gl_Position = gl_Vertex; }\n");
  const std::string fragmentIn = Source("in.frag", "varying vec4 tint;\nvoid main() { gl_FragColor = tint; }\n");
  EXPECT_EQ(SHADER_LOAD(8, Rt(vertexOut), Rt(fragmentIn)), 0);
  EXPECT_EQ(LogLines().back(), "link shader failed");
  EXPECT_EQ(Slot(8).program, 0u);
  SHADER_USE(-1);
}

TEST_F(ShaderTest, MissingSourceFailsCleanly) {
  Start();
  const std::string missing = tempDir_ + "/missing.vert";
  EXPECT_EQ(SHADER_LOAD(1, Rt(missing), Rt(Source("level.frag", kLevelFragment))), 0);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "cannot read shader source " + missing);
  EXPECT_EQ(lines.back(), "vertex shader failed");
  EXPECT_EQ(Slot(1).program, 0u);
  EXPECT_EQ(Slot(1).fragmentShader, 0u);
  EXPECT_EQ(SHADER_LOAD(1, Rt(Source("pass.vert", kPassVertex)), Rt(tempDir_ + "/missing.frag")), 0);
  EXPECT_EQ(LogLines().back(), "fragment shader failed");
  EXPECT_EQ(Slot(1).vertexShader, 0u);
}

TEST_F(ShaderTest, SlotsStagesAndNames) {
  Start();
  // Slot 255 is no slot.
  EXPECT_EQ(SHADER_LOAD(255, Rt(Source("pass.vert", kPassVertex)), ""), 0);
  EXPECT_EQ(SHADER_LOAD(-1, Rt(Source("pass.vert", kPassVertex)), ""), 0);
  // No names: a slot with no program, which selects the fixed-function pipeline.
  EXPECT_EQ(SHADER_LOAD(2, "", ""), 1);
  EXPECT_EQ(Slot(2).program, 0u);
  // A fragment stage alone links.
  ASSERT_EQ(SHADER_LOAD(4, "", Rt(Source("level.frag", kLevelFragment))), 1);
  EXPECT_NE(Slot(4).program, 0u);
  EXPECT_EQ(Slot(4).vertexShader, 0u);
  // A uniform the linker dropped as unused is reported by name.
  const std::string unused = Source("unused.frag", "uniform float unused;\nvoid main() { gl_FragColor = vec4(1.0); }\n");
  ASSERT_EQ(SHADER_LOAD(5, Rt(Source("pass.vert", kPassVertex)), Rt(unused)), 1);
  SHADER_USE(5);
  SHADER_UNIFORM("unused", 1.0);
  std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "undefined uniform:");
  EXPECT_EQ(lines.back(), "unused");
  SHADER_ATTRIBUTE("noSuchAttribute", 1.0);
  lines = LogLines();
  EXPECT_EQ(lines[lines.size() - 2], "undefined attrib:");
  EXPECT_EQ(lines.back(), "noSuchAttribute");
  SHADER_USE(-1);
}

TEST_F(ShaderTest, WithoutShaderEntryPointsTheMessageComesOnce) {
  Start();
  ravelin::GlExtensionTable& table = ravelin::GlExtensions();
  const ravelin::GlExtensionTable saved = table;
  table.glCompileShaderARB = nullptr;
  const std::string vertex = Source("pass.vert", kPassVertex);
  EXPECT_EQ(SHADER_LOAD(0, Rt(vertex), ""), 0);
  EXPECT_EQ(SHADER_LOAD(0, Rt(vertex), ""), 0);
  table = saved;
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No OpenGL 2.0 Shader Support"), 1);
  // Without the entry point that makes a program current, SHADER_USE does nothing.
  table.glUseProgramObjectARB = nullptr;
  SHADER_USE(0);
  EXPECT_EQ(Engine3D()->shaders.Current(), -1);
  table = saved;
}

}  // namespace
