#pragma once

namespace app {

// Hands the frame loop to the page: one turn of the director per animation frame. Does not
// return; the caller's locals stay alive while the page is open.
[[noreturn]] void runBrowserLoop();

}  // namespace app
