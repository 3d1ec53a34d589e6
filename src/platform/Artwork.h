#pragma once
// The program's pictures, drawn in code: the logo and the title banners.
#include <QPixmap>
#include <QString>

namespace ql {

// Two stacked flash cards with a quill, `size` pixels square.
QPixmap quilloryLogo(int size);
// A title banner ("Spanish Quillory"), width x height pixels.
QPixmap titleBanner(const QString& title, int width, int height);

} // namespace ql
