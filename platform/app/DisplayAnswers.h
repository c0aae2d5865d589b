#pragma once

namespace pdv {

// Whether the X display named by DISPLAY accepts a connection now: one made and
// dropped at once. The toolkit's own start ends the process when its display
// does not answer, so work begun before it (the start's connections) waits for
// this answer first.
bool x11DisplayAnswers();

} // namespace pdv
