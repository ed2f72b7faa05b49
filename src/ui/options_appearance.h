// The preferences window's pictures chosen through the file selector: the mat picture of the
// Screen panel, and the check shared by every picture chosen there (table, mat, custom back).
#pragma once

#include <QString>

namespace rvz {

class Label;

// The file selector for a picture of a kind, starting at `current`; the setting's new value.
// "[none]" is no file. A file that cannot be read as a picture keeps `current`, and `notice` says
// so in one line (it is emptied by any other outcome).
QString ChoosePictureFile(const QString& kind, const QString& current, Label& notice);

// A background picture of a kind chosen into its setting on the Screen panel; another file
// (letter case aside) enables Apply.
void DefineBackgroundPicture(const QString& kind, QString& setting);

// The mat picture chosen in the file selector ("Table Effect") into MatEffectFile; another file
// (letter case aside) enables Apply.
void TableEffectDefine();

}  // namespace rvz
