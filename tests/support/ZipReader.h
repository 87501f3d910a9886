#pragma once

// Reads the files of a zip archive (stored or deflated), for tests that look
// into written OpenDocument files.
//
//   ZipReader odt(path);
//   QByteArray content = odt.file("content.xml");

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class ZipReader {
public:
    explicit ZipReader(const QString& path);

    bool isValid() const { return m_valid; }
    // Names in the order they are stored.
    QStringList names() const { return m_names; }
    // A file's contents ("" when there is no such file).
    QByteArray file(const QString& name) const { return m_files.value(name); }

private:
    bool m_valid = false;
    QStringList m_names;
    QMap<QString, QByteArray> m_files;
};
