#pragma once

namespace quillery {

// Registers the pictures and the theme carried in the program. They are
// compiled into a static library, whose registration the linker would drop
// unless something names it; call before loading any ":/" resource.
void registerResources();

} // namespace quillery
