#include "render/ShadowMapTarget.h"

namespace gw {

namespace {

GlObject DepthTexture(int texels, const unsigned short* depths)
{
    GlObject texture = GlObject::NewTexture();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // Sixteen bits: half the memory and the bandwidth of 24, and still millimetres over the depth
    // of a battlefield.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 depths);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // One comparison per pixel: the filtered (2 x 2) comparison costs a third of the opaque pass on
    // a software rasteriser, and at a few centimetres a texel the steps hardly show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return texture;
}

} // namespace

void ShadowMapTarget::Fill(int size, const unsigned short* depths)
{
    texels = size;
    texture = DepthTexture(texels, depths);
    framebuffer = {};
}

void ShadowMapTarget::Ensure(int size)
{
    if (size == texels && texture && framebuffer) return;
    texels = size;
    texture = DepthTexture(texels, nullptr);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    framebuffer = GlObject::NewFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.Name(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void ShadowMapTarget::BeginDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glViewport(0, 0, texels, texels);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace gw
