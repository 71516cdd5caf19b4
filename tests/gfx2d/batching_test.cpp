// Sprite draws are queued and sent in batches: whatever the queue holds must
// reach the frame in order, with the state each draw was made under, before
// anything else draws, changes state, reads the frame or replaces a texture.
#include <fstream>
#include <random>

#include "gfx2d/gfx2d_access.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"
#include "colours.h"

namespace {

using ravelin::testing::WriteBmp;


class Batching : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 320, 240);
  }
  ravelin::Renderer2D& Layer() { return *ravelin::DrawingRenderer(); }
  std::vector<RtInt> batchedFrame_, stackFrame_;
};

// A long run of every kind of draw, with state changes between them: drawn
// once batched and once with every quad sent alone, the frames match pixel
// for pixel.
TEST_F(Batching, MixedScenesMatchUnbatchedDrawingPixelForPixel) {
  // A picture with soft colours and a keyed-out hole, so filtering, wrapping
  // and the alpha test all show; a 4 x 2 strip of animation frames.
  SPRITE_LOAD(WriteBmp(tempDir_ + "/soft.bmp", 37, 23,
                       [](int x, int y) { return x > 12 && x < 20 && y > 8 && y < 14 ? kKey : x * 6 + y * 2816 + 0x400000; })
                  .c_str(),
              1);
  SPRITE_LOAD(WriteBmp(tempDir_ + "/wide.bmp", 64, 8, [](int x, int y) { return (x + y) % 7 == 0 ? kKey : 0x20A0E0 - x; })
                  .c_str(),
              2);
  SPRITE_LOAD_ANIM(WriteBmp(tempDir_ + "/strip.bmp", 64, 32, [](int x, int y) { return x / 16 * 0x3000 + y / 16 * 0x70 + 0x10; })
                       .c_str(),
                   3, 16, 16);
  ASSERT_EQ(ravelin::Errors().errorCode, 0);

  auto scene = [&](unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto angle = [&] { return pick(4) == 0 ? 90.0 * pick(4) : pick(36000) / 100.0 + pick(1000) / 7.0e5; };
    for (int round = 0; round < 6; ++round) {
      VIEWPORT(round == 5 ? 20 : 0, round == 5 ? 10 : 0, round == 5 ? 250 : 0, round == 5 ? 200 : 0);
      ALPHA_MODE(round % 3 == 0 ? 0.0 : round % 3 == 1 ? -0.6 : 0.7);
      SMOOTHING_SET(round % 2);
      for (int i = 0; i < 150; ++i) {
        // Runs of one sprite, so most draws join a batch.
        const int s = i % 20 < 12 ? 1 : 1 + pick(3), x = pick(360) - 20, y = pick(280) - 20;
        switch (pick(14)) {
          case 0: SPRITE_DRAW(s, x, y); break;
          case 1: SPRITE_STRETCH(s, x, y, pick(120) - 60, pick(80) - 40); break;
          case 2: SPRITE_ZOOM(s, x, y, (pick(400) - 200) / 77.0, (pick(400) - 200) / 91.0); break;
          case 3: case 4: case 5: SPRITE_DRAW_ROTATED(s, x, y, angle()); break;
          case 6: SPRITE_ROTOZOOM(s, x, y, angle(), pick(300) / 97.0); break;
          case 7: ANIM_DRAW(3, pick(9), x, y); break;
          case 8: ANIM_STRETCH(3, pick(8), x, y, pick(60), pick(40)); break;
          case 9: ANIM_ROTOZOOM(3, pick(8), x, y, angle(), pick(300) / 97.0); break;
          case 10: SMOOTHING_SET(pick(2)); break;
          case 11:
            if (pick(3) == 0) {
              LINE_DRAW(x, y, pick(320), pick(240), pick(0x1000000));
            } else if (pick(2) == 0) {
              RECT_FILL(x, y, pick(30), pick(30), pick(0x1000000));
            } else {
              PIXEL_DRAW(x, y, pick(0x1000000));
            }
            break;
          case 12: TEXT_PRINT("Batch 42!", x, y); break;
          default:
            POLY_BEGIN(pick(2) ? s : -1, 0);
            POLY_VERTEX(x, y, 0, 0, 0xFFFFFF);
            POLY_VERTEX(x, y + 30, 0, 30, pick(0x1000000));
            POLY_VERTEX(x + 40, y + 30, 40, 30, 0xFFFFFF);
            POLY_END();
        }
      }
    }
  };

  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    glClear(GL_COLOR_BUFFER_BIT);
    Layer().batching = false;
    scene(seed);
    const std::vector<RtInt> alone = ReadFrame();
    VIEWPORT(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Layer().batching = true;
    scene(seed);
    const std::vector<RtInt> batched = ReadFrame();
    ASSERT_EQ(alone.size(), batched.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) differing += alone[i] != batched[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels that differ between batched and unbatched drawing";
    EXPECT_GT(BoundingBox()[2], 0) << "the scene drew something";
  }
}

// Rotated sprites are turned on the processor so they can share a draw call:
// the pixels are those of turning each one with GL's matrix stack. An opaque
// picture drawn in white is sent with cheaper equivalent state (no colour
// multiply, and no alpha test or blending where they cannot change a pixel):
// the pixels are still those of the full state.
TEST_F(Batching, RotatedSpritesMatchTheMatrixStackPixelForPixel) {
  SPRITE_LOAD(WriteBmp(tempDir_ + "/soft.bmp", 37, 23,
                       [](int x, int y) { return x > 12 && x < 20 && y > 8 && y < 14 ? kKey : x * 6 + y * 2816 + 0x400000; })
                  .c_str(),
              1);
  SPRITE_LOAD(WriteBmp(tempDir_ + "/opaque.bmp", 37, 23, [](int x, int y) { return x * 6 + y * 2816 + 0x400000; }).c_str(),
              2);
  ASSERT_FALSE(Layer().sprites.Record(1)->opaque);
  ASSERT_TRUE(Layer().sprites.Record(2)->opaque);
  for (const int sprite : {1, 2}) {
  SCOPED_TRACE(sprite);
  const ravelin::SpriteRecord r = *Layer().sprites.Record(sprite);
  // One sprite turned by glTranslatef and glRotatef, drawn alone.
  auto matrixStack = [&](int x, int y, float angle, float zoom, bool smooth) {
    const float hx = r.width * zoom * 0.5f, hy = r.height * zoom * 0.5f;
    const float u0 = 0.5f / r.texWidth, u1 = (r.width - 0.5f) / r.texWidth;
    const float vB = 0.5f / r.texHeight, vT = (r.height - 0.5f) / r.texHeight;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SPRITE_TEXTURE_ID(sprite)));
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(static_cast<float>(x + (r.width >> 1)), static_cast<float>(y + (r.height >> 1)), 0.0f);
    glRotatef(angle, 0.0f, 0.0f, -1.0f);
    const float quad[4][4] = {{-hx, hy, u0, vB}, {hx, hy, u1, vB}, {hx, -hy, u1, vT}, {-hx, -hy, u0, vT}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof quad[0], &quad[0][0]);
    glTexCoordPointer(2, GL_FLOAT, sizeof quad[0], &quad[0][2]);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();
  };
  struct Case {
    int width, height;  // viewport; 0: the whole window
    RtNumber alpha;
    bool smooth;
  };
  for (Case c : {Case{0, 0, 0.0, true}, Case{0, 0, -0.7, false}, Case{250, 190, 0.6, true}, Case{0, 0, -1.0, true},
                 Case{0, 0, -1.0, false}, Case{0, 0, 1.0, true}}) {
    for (bool batched : {true, false}) {
      VIEWPORT(10, 20, c.width, c.height);
      glClear(GL_COLOR_BUFFER_BIT);
      ALPHA_MODE(c.alpha);
      SMOOTHING_SET(c.smooth ? 1 : 0);
      std::mt19937 random(5);
      for (int i = 0; i < 200; ++i) {
        const int x = static_cast<int>(random() % 320) - 20, y = static_cast<int>(random() % 240) - 20;
        const float angle = i % 5 == 0 ? 90.0f * static_cast<float>(i % 4) : static_cast<float>(random() % 36000) / 100.0f;
        const float zoom = i % 3 == 0 ? 1.0f : static_cast<float>(random() % 300) / 97.0f;
        if (batched) {
          SPRITE_ROTOZOOM(sprite, x, y, angle, zoom);
        } else {
          matrixStack(x, y, angle, zoom, c.smooth);
        }
      }
      (batched ? batchedFrame_ : stackFrame_) = ReadFrame();
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < stackFrame_.size(); ++i) differing += stackFrame_[i] != batchedFrame_[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "viewport " << c.width << " x " << c.height << ", alpha " << c.alpha;
  }
  }
}

// A current shader or lighting decides the colour of the fragments, not the
// texture and the current colour: opaque sprites drawn in white keep the
// full state then.
TEST_F(Batching, ShadersAndLightingStillColourOpaqueSprites) {
  SPRITE_LOAD(WriteBmp(tempDir_ + "/white.bmp", 16, 16, [](int, int) { return 0xFFFFFF; }).c_str(), 2);
  ASSERT_TRUE(Layer().sprites.Record(2)->opaque);
  const std::string fragment = tempDir_ + "/half-blue.frag";
  std::ofstream(fragment) << "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 0.5); }\n";
  ASSERT_EQ(SHADER_LOAD(0, "", fragment.c_str()), 1);
  ALPHA_MODE(-1.0);
  RECT_FILL(0, 0, 320, 240, kRed);
  SHADER_USE(0);
  SPRITE_DRAW_ROTATED(2, 100, 100, 30.0);
  const RtInt blended = PixelAt(108, 108);
  SHADER_USE(-1);
  EXPECT_NEAR(blended & 0xFF, 128, 2) << std::hex << blended << ": half the red below";
  EXPECT_NEAR(blended >> 16 & 0xFF, 128, 2) << std::hex << blended << ": half the shader's blue";

  // The default material under the default ambient light: 0.04 of white.
  glEnable(GL_LIGHTING);
  SPRITE_DRAW_ROTATED(2, 200, 100, 30.0);
  const RtInt lit = PixelAt(208, 108);
  glDisable(GL_LIGHTING);
  EXPECT_LT(lit & 0xFF, 16) << std::hex << lit;
}

// Everything that reads the frame, replaces a texture or changes GL state
// behind the queue sees the queued draws first.
TEST_F(Batching, QueuedDrawsReachTheFrameBeforeAnythingThatDependsOnThem) {
  const std::string red = WriteBmp(tempDir_ + "/red.bmp", 8, 8, [](int, int) { return kRed; });
  const std::string green = WriteBmp(tempDir_ + "/green.bmp", 8, 8, [](int, int) { return kGreen; });

  SPRITE_LOAD(red.c_str(), 0);
  SPRITE_DRAW(0, 10, 10);
  EXPECT_EQ(PIXEL_GET(12, 12), kRed) << "PIXEL_GET reads a frame holding the queued draw";

  SPRITE_DRAW(0, 30, 10);
  SPRITE_LOAD(green.c_str(), 0);  // the queued draw used the picture it replaces
  SPRITE_DRAW(0, 50, 10);
  EXPECT_EQ(PixelAt(32, 12), kRed);
  EXPECT_EQ(PixelAt(52, 12), kGreen);

  SPRITE_DRAW(0, 70, 10);
  RECT_FILL(68, 8, 12, 12, kBlue);  // drawn over the sprite, not under it
  EXPECT_EQ(PixelAt(72, 12), kBlue);

  RECT_FILL(90, 8, 12, 12, kBlue);
  SPRITE_DRAW(0, 92, 10);  // and a sprite over a rectangle
  TEXT_PRINT("", 0, 0);
  EXPECT_EQ(PixelAt(94, 12), kGreen);

  // A state change made without drawing applies to later draws only.
  ALPHA_MODE(-0.5);
  SPRITE_DRAW(0, 110, 10);
  ALPHA_MODE(0);
  SPRITE_DRAW(0, 130, 10);
  EXPECT_NEAR(PixelAt(112, 12) >> 8 & 0xFF, 128, 1) << "half of the green over black";
  EXPECT_EQ(PixelAt(132, 12), kGreen);

  // A texture name handed to the program: its own GL calls come after the queue.
  SPRITE_DRAW(0, 150, 10);
  EXPECT_NE(SPRITE_TEXTURE_ID(0), 0);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(152, 12), 0) << "cleared after the queued draw, not before";
}

// The swap sends the queue first: a draw belongs to the frame it was made
// in, and the next frame starts clear of it.
TEST_F(Batching, QueuedDrawsBelongToTheFrameTheyWereMadeIn) {
  SPRITE_LOAD(WriteBmp(tempDir_ + "/blue.bmp", 8, 8, [](int, int) { return kBlue; }).c_str(), 0);
  SPRITE_DRAW(0, 10, 10);
  FRAME_SHOW();
  EXPECT_EQ(BoundingBox()[2], -1) << "nothing of the last frame drawn into the next";
}

}  // namespace
