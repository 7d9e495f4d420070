// The post-processing base holds no code of its own; this unit anchors it in
// the render library beside the other components.
#include "engine/render/components/post_process_effect.h"
