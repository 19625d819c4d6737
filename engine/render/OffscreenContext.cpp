/*
 * Brings up an OpenGL context through EGL without a window and gives it a framebuffer object to
 * draw into. Create goes through display, API, context, make-current and framebuffer in that
 * order, and keeps each handle in Impl once it is usable, so an early return lets the destructor
 * undo just what was reached. Resize, Bind and Finish act on whichever context is current, so the
 * calling thread must hold this one first.
 */
#include "engine/render/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/platform/RendererThreads.h"

namespace engine {

struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(glm::ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "offscreen size must be positive";
        return nullptr;
    }
    LimitSoftwareRendererThreads();
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->impl_ = std::make_unique<Impl>();
    // Client extensions are asked for without a display. The query gives null where EGL does not
    // support it, and the empty string then fails the search below.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::string ext = clientExtensions ? clientExtensions : "";
    if (ext.find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        error = "EGL has no surfaceless platform (Mesa's EGL is needed: libegl-mesa0)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
        error = "cannot initialise the surfaceless EGL display";
        return nullptr;
    }
    // Stored only after eglInitialize has succeeded, so the destructor terminates no display that
    // was never initialised.
    c->impl_->display = display;
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
        error = "EGL cannot bind desktop OpenGL";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is chosen because no EGL surface is ever drawn to; the renderbuffers of the
    // framebuffer object set the formats.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL 3.3 core context through EGL";
        return nullptr;
    }
    c->impl_->context = context;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        error = "cannot make the EGL context current";
        return nullptr;
    }
    c->size_ = size;
    c->MakeFramebuffer();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    return c;
}

void OffscreenContext::MakeFramebuffer() {
    // The names are made once. A later call from Resize gives the same renderbuffers new storage,
    // so fbo_ stays the same while the old contents are lost.
    if (fbo_ == 0) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.x, size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

OffscreenContext::~OffscreenContext() {
    if (!impl_)
        return;
    if (impl_->context != EGL_NO_CONTEXT) {
        // The GL deletes act on the current context, so it is made current first. It is let go
        // again before eglDestroyContext, since EGL puts off destroying a context that is still
        // current.
        MakeCurrent();
        if (fbo_ != 0) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &color_);
            glDeleteRenderbuffers(1, &depth_);
        }
        eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(impl_->display, impl_->context);
    }
    if (impl_->display != EGL_NO_DISPLAY)
        eglTerminate(impl_->display);
}

void OffscreenContext::Resize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size == size_)
        return;
    size_ = size;
    MakeFramebuffer();
}

void OffscreenContext::MakeCurrent() {
    // The bound API is per thread, and it names whose context eglGetCurrentContext reports.
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
}

void OffscreenContext::Release() {
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void OffscreenContext::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Resize does not touch the viewport, so a Bind after it is what makes drawing cover the new
    // size.
    glViewport(0, 0, size_.x, size_.y);
}

void OffscreenContext::Finish() {
    glFinish();
}

}  // namespace engine
