/*
 * Makes an OpenGL context that needs no window and gives it a framebuffer object to draw into.
 * Create opens a display, tries desktop OpenGL and then OpenGL ES, makes the context current
 * without a surface, and attaches colour and depth renderbuffers. The half-built object owns each
 * handle once it is stored, so a failing step simply returns and the destructor undoes what was
 * reached. GL calls act on the context current on the calling thread, so use and destruction
 * belong on the thread that called Create.
 */
#include "engine/render/gl/offscreen_gl.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_driver.h"

namespace engine {

namespace {

EGLDisplay OpenDisplay() {
  // Surfaceless first: it needs no display server and no device node.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // The extension function may be missing; then, or when the surfaceless display does not
  // initialise, the default display is tried.
  if (getPlatformDisplay != nullptr) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) return display;
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) return fail("no EGL display");
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
  gl->display_ = display;
  gl->width_ = width;
  gl->height_ = height;

  // A context without a config draws only into framebuffer objects, which is all we need.
  EGLContext context = EGL_NO_CONTEXT;
  if (eglBindAPI(EGL_OPENGL_API) == EGL_TRUE) {
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, core);
  }
  // eglBindAPI selects which kind of context eglCreateContext makes, so it comes before each
  // attempt. es_ becomes true only if this second attempt succeeds.
  if (context == EGL_NO_CONTEXT && eglBindAPI(EGL_OPENGL_ES_API) == EGL_TRUE) {
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es3);
    gl->es_ = context != EGL_NO_CONTEXT;
  }
  if (context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 or OpenGL ES 3 context");
  gl->context_ = context;
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    return fail("the context cannot be made current without a surface");
  }
  KeepGlDriverLoaded();

  glGenFramebuffers(1, &gl->framebuffer_);
  glGenRenderbuffers(1, &gl->colour_);
  glGenRenderbuffers(1, &gl->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth_);
  // Width and height are not checked earlier: a zero side makes the framebuffer incomplete and
  // ends here. On success the framebuffer stays bound for the caller's drawing.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("framebuffer incomplete");
  return gl;
}

OffscreenGl::~OffscreenGl() {
  // The GL objects go first, while their context is still current; the context is then released,
  // since EGL defers destroying a current one.
  if (context_ != nullptr) {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  eglTerminate(display_);
  eglReleaseThread();
}

std::string OffscreenGl::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "";
}

}  // namespace engine
