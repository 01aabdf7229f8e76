#pragma once
// The list of recently used picture files behind the loader's history strip,
// and its file "ImagesFile.ini": "Nbr=" and the count, then one "k=path" line
// per entry, k from 1. Plain C++ over paths; the strip draws the thumbnails.

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace varnel::logos {

class PictureHistory {
public:
    /// Entries kept, and the most a file may list.
    static constexpr int kMaxEntries = 255;

    const QStringList &paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    bool contains(const QString &path) const { return m_paths.contains(path); }

    /// Appends `path` unless it is listed already (false then). A full list
    /// lets go of its oldest entry first.
    bool add(const QString &path);
    /// Removes `path`; false when it was not listed.
    bool remove(const QString &path);

    /// What reading the file's lines found: the listed files that exist, in
    /// order, and the "File "path" no found" texts of those that do not.
    struct ReadResult {
        QStringList paths;
        QStringList notFound;
    };
    /// Reads entries 1 .. "Nbr" of `lines`. A count that is missing, not a
    /// number or above kMaxEntries reads the entries 1 .. kMaxEntries the file
    /// holds. Empty, repeated and missing entries are skipped.
    static ReadResult parse(const std::vector<std::string> &lines,
                            const std::function<bool(const QString &)> &exists);
    /// Replaces the list with what `parse` found.
    void setPaths(const QStringList &paths);
    /// The file's lines for the current list.
    std::vector<std::string> fileLines() const;

    /// The text raised for a listed file that no longer exists.
    static QString notFoundText(const QString &path);

private:
    QStringList m_paths;
};

}  // namespace varnel::logos
