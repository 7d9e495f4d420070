// The base of a camera's image effects. Every enabled effect on a camera's
// object, in component order, gets the image the camera drew (or the one
// the effect before it wrote) and writes the whole of the destination, both
// the screen's size. Effects that need scratch images borrow them from the
// device (acquireTemporary / releaseTemporary) and give them back within
// process(). In low quality the chain is skipped and the camera draws
// straight to the screen.
#pragma once

#include "engine/core/component.h"

namespace eng {

class RenderDevice;
class RenderTarget;

class PostProcessEffect : public Component {
public:
    virtual void process(RenderDevice& device, const RenderTarget& source, RenderTarget& destination) = 0;
};

}  // namespace eng
