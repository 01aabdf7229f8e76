/*
 * Serves the control page's files from Qt resources, matching the request path exactly against a
 * fixed table in which "/" and "/index.html" give the same page. All files are read into memory
 * together on the first call. The pointers returned stay valid for the rest of the program.
 */
#include "remote/server/page_files.h"

#include <QFile>

#include <array>

namespace varnel::remote {

namespace {

struct Entry {
    std::string_view path;
    const char *resource;
    const char *type;
};

constexpr std::array kFiles{
    Entry{"/", ":/varnel/remote/index.html", "text/html; charset=utf-8"},
    Entry{"/index.html", ":/varnel/remote/index.html", "text/html; charset=utf-8"},
    Entry{"/page.js", ":/varnel/remote/page.js", "text/javascript; charset=utf-8"},
    Entry{"/page.css", ":/varnel/remote/page.css", "text/css; charset=utf-8"},
};

PageFile load(const Entry &entry)
{
    QFile file(QString::fromLatin1(entry.resource));
    file.open(QIODevice::ReadOnly);
    return {file.readAll(), entry.type};
}

}  // namespace

const PageFile *pageFile(std::string_view path)
{
    // Read once, on the first request.
    static const std::array<PageFile, kFiles.size()> files = [] {
        std::array<PageFile, kFiles.size()> loaded;
        for (std::size_t i = 0; i < kFiles.size(); ++i)
            loaded[i] = load(kFiles[i]);
        return loaded;
    }();
    // Entry i of kFiles corresponds to files[i], so a matching path returns its preloaded file.
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        if (kFiles[i].path == path)
            return &files[i];
    return nullptr;
}

}  // namespace varnel::remote
