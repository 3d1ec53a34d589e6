#pragma once
// Shows the conjugation engines' messages in message boxes of the dialog service.
#include "conjugation/Conjugate.h"

class QWidget;

namespace ql {

class ConjMessageBox final : public ConjMessages {
public:
    explicit ConjMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    void show(std::string_view text, std::string_view caption, ConjIcon icon) override;

private:
    QWidget* parent_;
};

} // namespace ql
