// A lit, textured, animated mesh turning over a floor: it casts a stencil
// shadow, the far floor fades into fog, and the triangle under the mouse is
// outlined. The mesh (a twisting column, eight frames) and its checker
// texture are written at start with the file commands, so the example needs
// no media of its own.
#include <cmath>
#include <vector>

#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "mesh_scene";
  settings.screenWidth = 640;
  settings.screenHeight = 480;
  settings.frameRate = 60;
}

namespace {

constexpr RtInt kColumn = 0, kFloor = 1, kChecker = 0;
constexpr int kFrames = 8;
constexpr double kPi = 3.14159265358979323846;
constexpr double kLight[3] = {3.0, 7.0, 4.0};
constexpr double kEye[3] = {0.0, 4.5, 7.0};

struct P3 {
  double x, y, z;
};
P3 Sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 Unit(P3 a) {
  double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? P3{a.x / l, a.y / l, a.z / l} : a;
}

void WriteLine(RtInt ch, const RtString& text) { FILE_WRITE_LINE(ch, text); }
RtString N(double v) { return NumberToText(v); }

// A 64 x 64 checker as a 24-bit BMP.
void WriteChecker(const RtString& name) {
  const RtInt ch = FILE_FREE_CHANNEL();
  if (ch < 0 || FILE_OPEN(ch, name, 0) == 0) return;
  const RtInt size = 64, rowBytes = size * 3;
  FILE_WRITE_STRING(ch, "BM");
  FILE_WRITE_LONG(ch, 54 + rowBytes * size);
  FILE_WRITE_LONG(ch, 0);
  FILE_WRITE_LONG(ch, 54);
  FILE_WRITE_LONG(ch, 40);
  FILE_WRITE_LONG(ch, size);
  FILE_WRITE_LONG(ch, size);
  FILE_WRITE_WORD(ch, 1);
  FILE_WRITE_WORD(ch, 24);
  for (int i = 0; i < 6; ++i) FILE_WRITE_LONG(ch, 0);
  for (RtInt y = 0; y < size; ++y) {
    for (RtInt x = 0; x < size; ++x) {
      const RtInt shade = ((x / 16 + y / 16) % 2) ? 255 : 150;
      for (int c = 0; c < 3; ++c) FILE_WRITE_UBYTE(ch, shade);  // blue, green, red
    }
  }
  FILE_CLOSE(ch);
}

// The corners of the column's square section at height y, turned by `twist` degrees.
std::vector<P3> Section(double y, double twist) {
  std::vector<P3> out;
  for (int k = 0; k < 4; ++k) {
    double a = (45 + 90 * k + twist) * kPi / 180;
    out.push_back({0.7 * std::cos(a), y, -0.7 * std::sin(a)});  // counter-clockwise seen from above
  }
  return out;
}

// The column as a text ".kvx" (KVXA 1.1): every triangle its own three
// vertices with the triangle's normal, so each face is shaded flat.
void WriteColumn(const RtString& name) {
  const RtInt ch = FILE_FREE_CHANNEL();
  if (ch < 0 || FILE_OPEN(ch, name, 0) == 0) return;
  WriteLine(ch, "KVXA");
  WriteLine(ch, "1.1");
  WriteLine(ch, "4  0 0  1 0  1 -1  0 -1  # texture corners (v is negated on loading)");
  // Faces: four sides of two triangles, the top of two; bottom left open.
  struct Tri {
    int section[3], corner[3], uv[3];
  };
  std::vector<Tri> tris;
  for (int k = 0; k < 4; ++k) {
    int n = (k + 1) % 4;
    tris.push_back({{0, 0, 1}, {k, n, n}, {0, 1, 2}});
    tris.push_back({{0, 1, 1}, {k, n, k}, {0, 2, 3}});
  }
  tris.push_back({{1, 1, 1}, {0, 1, 2}, {0, 1, 2}});
  tris.push_back({{1, 1, 1}, {0, 2, 3}, {0, 2, 3}});
  WriteLine(ch, IntToText(static_cast<RtInt>(tris.size())));
  for (std::size_t f = 0; f < tris.size(); ++f) {
    const RtInt v = static_cast<RtInt>(f * 3);
    const Tri& t = tris[f];
    WriteLine(ch, RtString("255 170 80 3 ") + v + " " + (v + 1) + " " + (v + 2) + " " + t.uv[0] + " " + t.uv[1] + " " +
                      t.uv[2]);
  }
  WriteLine(ch, IntToText(kFrames));
  for (int frame = 0; frame < kFrames; ++frame) {
    const double twist = 50 * std::sin(2 * kPi * frame / kFrames);
    const std::vector<P3> sections[2] = {Section(0.0, 0.0), Section(2.0, twist)};
    WriteLine(ch, IntToText(static_cast<RtInt>(tris.size() * 3)));
    for (const Tri& t : tris) {
      P3 p[3];
      for (int c = 0; c < 3; ++c) p[c] = sections[t.section[c]][static_cast<std::size_t>(t.corner[c])];
      const P3 n = Unit(Cross(Sub(p[1], p[0]), Sub(p[2], p[0])));
      for (const P3& q : p) WriteLine(ch, N(q.x) + " " + N(q.y) + " " + N(q.z) + " " + N(n.x) + " " + N(n.y) + " " + N(n.z));
    }
  }
  FILE_CLOSE(ch);
}

// The floor: a 60 x 60 square in y = 0, facing up, in 5-unit tiles: fog is
// worked out at the corners, so small tiles keep it right across the floor.
void WriteFloor(const RtString& name) {
  const RtInt ch = FILE_FREE_CHANNEL();
  if (ch < 0 || FILE_OPEN(ch, name, 0) == 0) return;
  constexpr int kTiles = 12;
  constexpr double kTile = 5.0, kStart = -30.0;
  WriteLine(ch, "KVXA\n1.1\n0");
  WriteLine(ch, IntToText(kTiles * kTiles * 2));
  for (int t = 0; t < kTiles * kTiles; ++t) {
    const RtInt v = t * 4;  // corners: (x0, z0), (x1, z1), (x1, z0), (x0, z1)
    WriteLine(ch, RtString("90 160 90 3 ") + v + " " + (v + 1) + " " + (v + 2) + " 0 0 0");
    WriteLine(ch, RtString("90 160 90 3 ") + v + " " + (v + 3) + " " + (v + 1) + " 0 0 0");
  }
  WriteLine(ch, "1");
  WriteLine(ch, IntToText(kTiles * kTiles * 4));
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      const double x0 = kStart + i * kTile, z0 = kStart + j * kTile, x1 = x0 + kTile, z1 = z0 + kTile;
      for (const P3& c : {P3{x0, 0, z0}, P3{x1, 0, z1}, P3{x1, 0, z0}, P3{x0, 0, z1}}) {
        WriteLine(ch, N(c.x) + " 0 " + N(c.z) + " 0 1 0");
      }
    }
  }
  FILE_CLOSE(ch);
}

// Where the column stands and how far it has turned: the one placement the
// drawing, the shadow and the mouse test all use.
void PlaceColumn(double turn) {
  PLACE_MOVE(0, 0, 0);
  PLACE_ROTATE(turn, 0, 1, 0);
}

// Scene point of an object point, for the same placement: turned about y, not moved.
P3 Placed(double turn, P3 p) {
  const double a = turn * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}

}  // namespace

void APP_MAIN() {
  WriteChecker("checker.bmp");
  WriteColumn("column.kvx");
  WriteFloor("floor.kvx");
  SPRITE_LOAD("checker.bmp", kChecker);
  OBJ_LOAD("column.kvx", kColumn);
  OBJ_LOAD("floor.kvx", kFloor);
  RtArray face, nextFace;

  for (;;) {
    const double seconds = TIMER_MS() / 1000.0;
    const double turn = seconds * 40.0;                       // degrees
    const double phase = std::fmod(seconds * 4.0, kFrames);   // four frames a second
    const RtInt frame = static_cast<RtInt>(phase);

    VIEW3D_BEGIN(0.5, 60, 45);
    CAMERA_SET(kEye[0], kEye[1], kEye[2], 0, 0.8, 0);
    FOG_SET(0x604830, 0, 8, 28);
    LIGHT_SET(0, 0xFFFFFF, kLight[0], kLight[1], kLight[2], 0, 0, 0, 180);
    CULL_SET(-1);

    PLACE_MOVE(0, 0, 0);
    OBJ_DRAW(kFloor, 0);
    SHADER_TEXTURES(kChecker, -1);
    PlaceColumn(turn);
    OBJ_DRAW_BLEND(kColumn, frame, (frame + 1) % kFrames, phase - frame);
    OBJ_SHADOW(kColumn, frame, kLight[0], kLight[1], kLight[2]);

    // A ray from the eye through the mouse: the triangle it meets is outlined.
    RtNumber mx = 0, my = 0, b1 = 0, b2 = 0, nx = 0, ny = 0, nz = 0, fx = 0, fy = 0, fz = 0;
    MOUSE_STATE(mx, my, b1, b2);
    RtNumber distance = 0;
    if (SCREEN_TO_WORLD(mx, my, 0, nx, ny, nz) && SCREEN_TO_WORLD(mx, my, 1, fx, fy, fz)) {
      distance = COLLIDE_RAY(kColumn, frame, nx, ny, nz, fx - nx, fy - ny, fz - nz);
    }
    if (distance > 0) {
      // The hit triangle as drawn: mixed between the two frames like the
      // column, and drawn a little towards the eye so the surface does not hide it.
      const double mix = phase - frame;
      OBJ_GET_FACE(kColumn, frame, COLLISION_LAST_FACE() / 3, face);
      OBJ_GET_FACE(kColumn, (frame + 1) % kFrames, COLLISION_LAST_FACE() / 3, nextFace);
      P3 corner[3];
      for (int r = 0; r < 3; ++r) {
        P3 p{0, 0, 0};
        double* out[3] = {&p.x, &p.y, &p.z};
        for (int c = 0; c < 3; ++c) *out[c] = face(r, c) * (1 - mix) + nextFace(r, c) * mix;
        p = Placed(turn, p);
        corner[r] = {p.x + (kEye[0] - p.x) * 0.03, p.y + (kEye[1] - p.y) * 0.03, p.z + (kEye[2] - p.z) * 0.03};
      }
      for (int r = 0; r < 3; ++r) {
        const P3 a = corner[r], b = corner[(r + 1) % 3];
        LINE3D_DRAW(a.x, a.y, a.z, b.x, b.y, b.z, 3, 0x00FFFF);
      }
    }
    VIEW3D_END();

    TEXT_PRINT("Move the mouse over the column. Escape ends.", 8, 8);
    TEXT_PRINT(RtString("mouse ") + mx + ", " + my + ": " +
                   (distance > 0 ? RtString("ray hits face ") + (COLLISION_LAST_FACE() / 3) + " at " + distance
                                 : RtString("ray hits nothing")),
               8, 24);
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
