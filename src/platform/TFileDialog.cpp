#include "platform/TFileDialog.h"

#include "platform/Dialogs.h"

bool TFileDialog::Execute() { return Dialogs::Get().ExecuteFileDialog(*this); }
