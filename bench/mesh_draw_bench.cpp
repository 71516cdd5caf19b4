// 3D objects: triangles per second through OBJ_DRAW (one 50,000-triangle
// mesh, lit by one light, from a buffer object when the driver has them)
// against a plain OpenGL program drawing the same vertex records with
// glDrawArrays in the same state; and COLLIDE_RAY tests per second against a
// 10,000-triangle mesh, against a plain loop of Moller-Trumbore ray-triangle
// tests over every triangle of the same positions (COLLIDE_RAY first asks
// the mesh's bounding sphere, which the plain loop does not: about half the
// rays pass the sphere by). Every side runs in a child process of its
// own, in interleaved rounds; the tables give medians, the spread over the
// rounds and the ratios, and the minor page faults of a frame on each side
// (the driver's per-frame memory handed over again by the kernel).
#include <GL/gl.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_program.h"
#include "bench_util.h"
#include "frame/gl_extensions.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx3d/engine3d.h"
#include "gfx3d/mesh_object.h"
#include "ravelin.h"

namespace {

using ravelin::gfx3d::MeshVertex;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kDrawsPerFrame = 4;
constexpr int kRounds = 7;
constexpr int kRays = 2000;  // per pass over the ray list
constexpr double kPi = 3.14159265358979323846;

// A sphere of radius 1 as a triangle list: rings x segments quads, two
// triangles each, with unit normals and a colour.
std::vector<MeshVertex> Sphere(int rings, int segments) {
  auto point = [&](int ring, int segment) {
    const double theta = kPi * ring / rings, phi = 2 * kPi * segment / segments;
    MeshVertex v;
    v.nx = static_cast<float>(std::sin(theta) * std::cos(phi));
    v.ny = static_cast<float>(std::cos(theta));
    v.nz = static_cast<float>(std::sin(theta) * std::sin(phi));
    v.x = v.nx, v.y = v.ny, v.z = v.nz;
    v.u = static_cast<float>(segment) / segments;
    v.v = static_cast<float>(ring) / rings;
    ravelin::gfx3d::SetVertexColour(v, 0x40A0E0);
    return v;
  };
  std::vector<MeshVertex> out;
  out.reserve(static_cast<std::size_t>(rings) * segments * 6);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const MeshVertex a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      out.insert(out.end(), {a, c, b, a, d, c});
    }
  }
  return out;
}

const std::vector<MeshVertex>& DrawMesh() {
  static const std::vector<MeshVertex> mesh = Sphere(125, 200);  // 50,000 triangles
  return mesh;
}
const std::vector<MeshVertex>& RayMesh() {
  static const std::vector<MeshVertex> mesh = Sphere(50, 100);  // 10,000 triangles
  return mesh;
}

struct Ray {
  float start[3], direction[3];
};

// Rays from a shell of radius 3 towards points near the centre: about half meet the sphere.
std::vector<Ray> Rays() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<Ray> rays(kRays);
  for (Ray& r : rays) {
    float s[3] = {unit(random), unit(random), unit(random)};
    const float length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) + 1e-6f;
    for (int k = 0; k < 3; ++k) {
      r.start[k] = s[k] / length * 3.0f;
      r.direction[k] = unit(random) * 1.4f - r.start[k];
    }
  }
  return rays;
}

// Frames a second of `frame()` over about two seconds: by the clock, and by
// the processor time of the process (every rasteriser thread included), which
// other programs on a busy machine do not inflate.
struct Rate {
  double perSecond = 0, perCpuSecond = 0;
  double faultsPerFrame = 0;  // minor page faults: memory the kernel had to hand the process
};

template <typename Frame>
Rate FramesPerSecond(Frame frame) {
  for (int i = 0; i < 3; ++i) frame();  // warm-up
  const double start = bench::NowSeconds(), cpuStart = bench::CpuSeconds(), faultsStart = bench::MinorPageFaults();
  double now = start;
  int frames = 0;
  while (frames < 5 || now - start < 2.0) {
    frame();
    ++frames;
    now = bench::NowSeconds();
  }
  return {frames / (now - start), frames / std::max(1e-9, bench::CpuSeconds() - cpuStart),
          (bench::MinorPageFaults() - faultsStart) / frames};
}

Rate Triangles(Rate framesPerSecond, std::size_t vertices) {
  const double perFrame = kDrawsPerFrame * static_cast<double>(vertices / 3);
  return {framesPerSecond.perSecond * perFrame, framesPerSecond.perCpuSecond * perFrame,
          framesPerSecond.faultsPerFrame};
}

bool StartRavelin(const char* name) {
  if (!bench::StartProgram(name, kWidth, kHeight)) return false;
  FRAME_RATE_SET(1e9);  // no pacing: frames come as fast as they are drawn
  ESCAPE_QUIT_SET(0);
  return true;
}

bool PutObject(int slot, const std::vector<MeshVertex>& mesh) {
  ravelin::gfx3d::Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  ravelin::gfx3d::ObjectSlot* target = engine != nullptr ? engine->objects.Grow(slot) : nullptr;
  if (target == nullptr) return false;
  target->Release();
  target->parts.emplace_back().frames.push_back({mesh});
  target->used = 1;
  return true;
}

bool MeasureObjDraw(Rate& triangles, bool& bufferObjects) {
  if (!StartRavelin("mesh_draw_bench") || !PutObject(1, DrawMesh())) return false;
  bufferObjects = ravelin::GlExtensions().glBufferDataARB != nullptr;
  const Rate fps = FramesPerSecond([] {
    VIEW3D_BEGIN(0.5, 20, 45);
    CAMERA_SET(0, 0, 3, 0, 0, 0);
    LIGHT_SET(0, 0xFFFFFF, 2, 3, 4, 0, 0, 0, 180);
    CULL_SET(-1);
    for (int i = 0; i < kDrawsPerFrame; ++i) OBJ_DRAW(1, 0);
    VIEW3D_END();
    FRAME_SHOW();
  });
  triangles = Triangles(fps, DrawMesh().size());
  APP_SHUTDOWN();
  return true;
}

// The same picture without the runtime: a window, the same projection,
// light, culling and depth test, and the records drawn from memory.
bool MeasurePlainGl(Rate& triangles) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("mesh_draw_bench (GL)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return false;
  SDL_GL_SetSwapInterval(0);
  const std::vector<MeshVertex>& mesh = DrawMesh();
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double h = std::tan(22.5 * kPi / 180) * 0.5, a = static_cast<double>(kWidth) / kHeight;
  glFrustum(-a * h, a * h, -h, h, 0.5, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -3);
  const float position[4] = {2, 3, 4, 1};  // under the camera matrix: the world point (2, 3, 4)
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  constexpr GLsizei kStride = sizeof(MeshVertex);
  glVertexPointer(3, GL_FLOAT, kStride, &mesh[0].x);
  glNormalPointer(GL_FLOAT, kStride, &mesh[0].nx);
  glTexCoordPointer(2, GL_FLOAT, kStride, &mesh[0].u);
  glColorPointer(3, GL_FLOAT, kStride, &mesh[0].red);
  const Rate fps = FramesPerSecond([&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (int i = 0; i < kDrawsPerFrame; ++i) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.size()));
    SDL_GL_SwapWindow(window);
    SDL_PumpEvents();
  });
  triangles = Triangles(fps, mesh.size());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return true;
}

struct RayResult {
  double testsPerSecond = 0;
  int hits = 0;  // per pass over the rays: both sides must agree
};

template <typename Pass>
void MeasureRays(Pass pass, RayResult& result) {
  result.hits = pass();
  const double start = bench::NowSeconds();
  double now = start;
  int passes = 0;
  while (passes < 3 || now - start < 1.0) {
    pass();
    ++passes;
    now = bench::NowSeconds();
  }
  result.testsPerSecond = passes * static_cast<double>(kRays) / (now - start);
}

bool MeasureCollideRay(RayResult& result) {
  if (!StartRavelin("mesh_ray_bench") || !PutObject(1, RayMesh())) return false;
  const std::vector<Ray> rays = Rays();
  MeasureRays(
      [&] {
        int hits = 0;
        for (const Ray& r : rays) {
          hits += COLLIDE_RAY(1, 0, r.start[0], r.start[1], r.start[2], r.direction[0], r.direction[1],
                              r.direction[2]) > 0;
        }
        return hits;
      },
      result);
  APP_SHUTDOWN();
  return true;
}

// The textbook test: nearest positive distance over every triangle.
bool MeasurePlainRays(RayResult& result) {
  const std::vector<MeshVertex>& mesh = RayMesh();
  const std::vector<Ray> rays = Rays();
  MeasureRays(
      [&] {
        int hits = 0;
        for (const Ray& r : rays) {
          double d[3] = {r.direction[0], r.direction[1], r.direction[2]};
          const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
          for (double& c : d) c /= length;
          double nearest = 0;
          for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
            const MeshVertex &k0 = mesh[i], &k1 = mesh[i + 1], &k2 = mesh[i + 2];
            const double e1[3] = {k1.x - k0.x, k1.y - k0.y, k1.z - k0.z};
            const double e2[3] = {k2.x - k0.x, k2.y - k0.y, k2.z - k0.z};
            const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
            const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
            if (std::fabs(det) < 1e-12) continue;
            const double t0[3] = {r.start[0] - k0.x, r.start[1] - k0.y, r.start[2] - k0.z};
            const double u = (t0[0] * p[0] + t0[1] * p[1] + t0[2] * p[2]) / det;
            if (u < 0 || u > 1) continue;
            const double q[3] = {t0[1] * e1[2] - t0[2] * e1[1], t0[2] * e1[0] - t0[0] * e1[2], t0[0] * e1[1] - t0[1] * e1[0]};
            const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
            if (v < 0 || u + v > 1) continue;
            const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
            if (t > 0 && (nearest == 0 || t < nearest)) nearest = t;
          }
          hits += nearest > 0;
        }
        return hits;
      },
      result);
  return true;
}

std::string Spread(const std::vector<double>& values, const char* format) {
  return bench::Format(format, bench::Percentile(values, 0.0)) + " - " +
         bench::Format(format, bench::Percentile(values, 1.0));
}

}  // namespace

int main() {
  struct DrawResult {
    Rate triangles;
    bool bufferObjects;
  };
  std::vector<double> objDraw, objDrawCpu, objDrawFaults, plainGl, plainGlCpu, plainGlFaults, collideRay, plainRays;
  bool bufferObjects = false;
  int ravelinHits = -1, plainHits = -1;
  for (int round = 0; round < kRounds; ++round) {
    DrawResult draw{};
    Rate gl;
    RayResult ray, plain;
    if (!bench::RunInChild([](DrawResult& r) { return MeasureObjDraw(r.triangles, r.bufferObjects); }, draw) ||
        !bench::RunInChild([](Rate& r) { return MeasurePlainGl(r); }, gl) ||
        !bench::RunInChild([](RayResult& r) { return MeasureCollideRay(r); }, ray) ||
        !bench::RunInChild([](RayResult& r) { return MeasurePlainRays(r); }, plain)) {
      std::fprintf(stderr, "a measurement could not run (no display?)\n");
      return 1;
    }
    objDraw.push_back(draw.triangles.perSecond);
    objDrawCpu.push_back(draw.triangles.perCpuSecond);
    objDrawFaults.push_back(draw.triangles.faultsPerFrame);
    bufferObjects = draw.bufferObjects;
    plainGl.push_back(gl.perSecond);
    plainGlCpu.push_back(gl.perCpuSecond);
    plainGlFaults.push_back(gl.faultsPerFrame);
    collideRay.push_back(ray.testsPerSecond);
    plainRays.push_back(plain.testsPerSecond);
    ravelinHits = ray.hits;
    plainHits = plain.hits;
  }
  auto millions = [](const std::vector<double>& v) { return bench::Format("%.2f", bench::Percentile(v, 0.5) / 1e6); };
  auto millionsSpread = [](const std::vector<double>& v) {
    return bench::Format("%.2f", bench::Percentile(v, 0.0) / 1e6) + " - " +
           bench::Format("%.2f", bench::Percentile(v, 1.0) / 1e6);
  };
  auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
    return bench::Format("%.2f", bench::Percentile(a, 0.5) / std::max(1.0, bench::Percentile(b, 0.5)));
  };
  bench::Table draws("Triangles per second: one 50,000-triangle lit mesh, " + std::to_string(kDrawsPerFrame) +
                         " draws a frame, " + std::to_string(kWidth) + " x " + std::to_string(kHeight) +
                         (bufferObjects ? " (OBJ_DRAW from a buffer object)" : " (no buffer objects: client arrays)"),
                     {"program", "M triangles/s, median", "spread", "M triangles per CPU-s, median", "spread",
                      "page faults a frame, median"});
  auto faults = [](const std::vector<double>& v) { return bench::Format("%.0f", bench::Percentile(v, 0.5)); };
  draws.Row({"Ravelin OBJ_DRAW", millions(objDraw), millionsSpread(objDraw), millions(objDrawCpu),
             millionsSpread(objDrawCpu), faults(objDrawFaults)});
  draws.Row({"plain OpenGL glDrawArrays (client arrays)", millions(plainGl), millionsSpread(plainGl),
             millions(plainGlCpu), millionsSpread(plainGlCpu), faults(plainGlFaults)});
  draws.Row({"OBJ_DRAW / plain", ratio(objDraw, plainGl), "", ratio(objDrawCpu, plainGlCpu), "",
             ratio(objDrawFaults, plainGlFaults)});
  draws.Print();
  const double rayRatio = bench::Percentile(collideRay, 0.5) / bench::Percentile(plainRays, 0.5);
  bench::Table rays("Ray tests per second against a 10,000-triangle mesh (" + std::to_string(ravelinHits) + " of " +
                        std::to_string(kRays) + " rays hit; the plain loop finds " + std::to_string(plainHits) + ")",
                    {"program", "tests/s, median", "spread (min - max)", "COLLIDE_RAY / this"});
  rays.Row({"Ravelin COLLIDE_RAY", bench::Format("%.0f", bench::Percentile(collideRay, 0.5)),
            Spread(collideRay, "%.0f"), "1.00"});
  rays.Row({"plain Moller-Trumbore loop", bench::Format("%.0f", bench::Percentile(plainRays, 0.5)),
            Spread(plainRays, "%.0f"), bench::Format("%.2f", rayRatio)});
  rays.Print();
  return 0;
}
