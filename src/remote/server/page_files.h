#pragma once
// The control page's files, compiled into the program: "/" (the page), its
// script and its style sheet.

#include <QByteArray>

#include <string_view>

namespace varnel::remote {

struct PageFile {
    QByteArray bytes;
    QByteArray type;  ///< its Content-Type
};

/// The file served at `path`, or nullptr.
const PageFile *pageFile(std::string_view path);

}  // namespace varnel::remote
