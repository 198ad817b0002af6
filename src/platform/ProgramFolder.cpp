#include "platform/ProgramFolder.h"

#include <QCoreApplication>

QString ProgramFolder::Default() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }
