#include "logos/loader/loader_picture.h"

#include "core/pictures/picture_loader.h"
#include "logos/loader/picture_area.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMovie>
#include <QSaveFile>

#include <mutex>

namespace varnel::logos {

TLoaderPicture::TLoaderPicture(QObject *parent) : QObject(parent) {}

bool TLoaderPicture::workEmpty()
{
    std::lock_guard lock(m_work.mutex);
    return m_work.image.width() < 1 || m_work.image.height() < 1;
}

std::optional<QString> TLoaderPicture::load(const QString &file, const LumaKey &key, bool paused)
{
    // A file that has gone since it was listed loads nothing: the picture held
    // before must not be sent under the new name.
    if (!QFileInfo(file).isFile())
        return QString::fromLatin1(kTextInvalidPicture);
    LoadedPicture loaded = LoadPictureFile(file);
    if (!loaded.ok)
        return QString::fromStdString(loaded.error);
    stopMovie();
    if (loaded.kind == SourceKind::Animation) {
        std::string error;
        const auto result = m_preparation.PrepareAnimation(loaded.animation, &error);
        if (!result)
            return QString::fromStdString(error);
        m_kind = PictureKind::Animation;
        m_animation = *result;
        m_source = QImage();
        // The display plays the file itself.
        auto *movie = new QMovie(file, QByteArray(), this);
        connect(movie, &QMovie::frameChanged, this, [this, movie] { m_display->setPicture(movie->currentImage()); });
        m_movie = movie;
        m_movie->start();
        m_movie->setPaused(paused);
        // The keyed flag stays with the animation: the device's luma level is
        // the operator's for recording, and loading a file must not change it.
    } else {
        m_source = std::move(loaded.still);
        m_kind = PictureKind::Still;
        if (!prepareStill(key))
            return QString::fromLatin1(kTextInvalidPicture);
    }
    return std::nullopt;
}

bool TLoaderPicture::prepareStill(const LumaKey &key)
{
    m_preparation.LLEVEL = key.level;
    m_preparation.LLUMTYPE = key.type;
    m_preparation.LumaKeyColor = key.colour;
    if (!m_preparation.PrepareStill(m_source))
        return false;
    m_display->setPicture(m_preparation.Preview());
    return true;
}

void TLoaderPicture::clear()
{
    m_kind = PictureKind::None;
    m_source = QImage();
    {
        std::lock_guard lock(m_work.mutex);
        m_work.image = QImage();
    }
    stopMovie();
    m_display->setPicture({});
}

void TLoaderPicture::stopMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_movie->deleteLater();
    m_movie = nullptr;
}

void TLoaderPicture::setPaused(bool paused)
{
    if (m_movie)
        m_movie->setPaused(paused);
}

void TLoaderPicture::showWork()
{
    std::lock_guard lock(m_work.mutex);
    m_display->setPicture(m_work.image.copy());
}

bool TLoaderPicture::savePreview(const QString &path, bool jpeg, QString &error)
{
    // What is saved is what the display shows: the preview, keyed pixels in the key colour.
    const QImage picture = m_preparation.Preview().convertToFormat(QImage::Format_RGB888);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    error = file.errorString();
    if (written) {
        QImageWriter writer(&file, jpeg ? "jpeg" : "bmp");
        if (jpeg)
            writer.setQuality(100);
        written = writer.write(picture);
        error = writer.errorString();
        written = written && file.commit();
        if (written)
            error.clear();
        else if (error.isEmpty())
            error = file.errorString();
    }
    return written;
}

}  // namespace varnel::logos
