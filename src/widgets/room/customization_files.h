#pragma once
// Reading and writing a customization file: the settings file's format and
// checksum, applied to the settings and the link the main window keeps. The
// main window does it; the file commands ask for it through this interface.

#include "core/settings/settings_file.h"

#include <QString>

namespace varnel::app {

class CustomizationFiles {
public:
    virtual ~CustomizationFiles() = default;
    /// Reads `path` into the settings and the link; a file that is not read
    /// changes nothing and the operator is told why.
    virtual SettingsReadResult readCustomization(const QString &path) = 0;
    /// Writes the settings to `path`; returns the error shown, if any.
    virtual QString writeCustomization(const QString &path) = 0;
};

}  // namespace varnel::app
