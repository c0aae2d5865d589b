#pragma once

#include <QIcon>

// The 16x16 images of the speed buttons, drawn rather than shipped as files.
namespace icons {

// Folder and file buttons: a magnifying glass.
QIcon magnifier();
// The certificate button: a sheet of paper with lines of text.
QIcon document();

} // namespace icons
