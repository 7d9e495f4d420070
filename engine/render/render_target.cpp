// Framebuffer objects for offscreen drawing.
#include "engine/render/render_target.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace eng {
namespace {

// Builds framebuffers around a colour texture and copies multisampled drawing into it. A plain
// target has one framebuffer; a multisampled one adds a second, backed by renderbuffers, which
// takes the drawing until resolve() copies its colour across. The context token is checked before
// GL is used, so a target may outlive its context.
GLenum internalFormat(TargetFormat f) { return f == TargetFormat::Rgba16F ? GL_RGBA16F : GL_RGBA8; }

// Attaches to whichever framebuffer is bound, so bind the right one first. Depth and stencil share
// one renderbuffer, which the caller must delete; 0 samples makes it single-sampled.
GLuint depthBuffer(int w, int h, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    return rb;
}

// Only logs: an incomplete target is kept.
void checkComplete(const char* what) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("render: {} framebuffer is incomplete", what);
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, TargetFormat format, bool depth, int samples,
                           const Texture::ContextToken& context)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      depth_(depth),
      samples_(std::max(samples, 0)),
      context_(context) {
    colour_ = Texture::blank("<target>", width_, height_, internalFormat(format), context);
    if (context.expired()) return;
    // Saved and put back at the end, so that making a target in the middle of a pass does not
    // redirect the drawing that follows.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_->id(), 0);
    // A multisampled target gets its depth on the other framebuffer, where the drawing happens;
    // resolve() copies colour alone.
    if (depth_ && samples_ == 0) depthRb_ = depthBuffer(width_, height_, 0);
    checkComplete("render target");
    if (samples_ > 0) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glGenRenderbuffers(1, &msaaColourRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColourRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, internalFormat(format), width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColourRb_);
        if (depth_) msaaDepthRb_ = depthBuffer(width_, height_, samples_);
        checkComplete("multisampled");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

RenderTarget::~RenderTarget() {
    // The GL names went with their context, so there is nothing left to delete.
    if (context_.expired()) return;
    const GLuint buffers[] = {depthRb_, msaaColourRb_, msaaDepthRb_};
    for (GLuint rb : buffers) {
        if (rb != 0) glDeleteRenderbuffers(1, &rb);
    }
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (msaaFbo_ != 0) glDeleteFramebuffers(1, &msaaFbo_);
}

// Both rectangles are the same size, as a multisample resolve requires. Leaves framebuffer 0
// bound, so callers must bind again before drawing.
void RenderTarget::resolve() const {
    if (msaaFbo_ == 0 || context_.expired()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
