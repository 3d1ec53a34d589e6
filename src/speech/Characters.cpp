// placeholder until the characters are drawn
#include "speech/Characters.h"

namespace ql {
struct CharacterWidget::Impl {};
CharacterWidget::CharacterWidget(const CharacterInfo& info, QWidget* parent) : QWidget(parent), info_(info) {}
CharacterWidget::~CharacterWidget() = default;
void CharacterWidget::paintEvent(QPaintEvent*) {}
void CharacterWidget::mousePressEvent(QMouseEvent*) {}
void CharacterWidget::mouseMoveEvent(QMouseEvent*) {}
void CharacterWidget::mouseReleaseEvent(QMouseEvent*) {}
void CharacterWidget::mouseDoubleClickEvent(QMouseEvent*) {}
void CharacterWidget::contextMenuEvent(QContextMenuEvent*) {}
} // namespace ql
