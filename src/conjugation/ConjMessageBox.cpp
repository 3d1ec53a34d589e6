/*
 * Shows the conjugation engines' messages as OK-only dialog-service boxes over the stored parent
 * window.
 */
#include "conjugation/ConjMessageBox.h"

#include "platform/Dialogs.h"
#include "platform/Text.h"

namespace ql {

void ConjMessageBox::show(std::string_view text, std::string_view caption, ConjIcon icon)
{
    // Any icon other than Exclamation is shown as Information.
    dialogs().message(parent_, fromCp(text), fromCp(caption), MsgButtons::Ok,
                      icon == ConjIcon::Exclamation ? MsgIcon::Exclamation : MsgIcon::Information);
}

} // namespace ql
