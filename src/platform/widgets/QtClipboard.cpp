/*
 * Forwards each call to the application's QClipboard. Clipboard::instance returns an installed
 * clipboard when there is one, else one static QtClipboard.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

Clipboard& Clipboard::instance()
{
    static QtClipboard desktop;
    if (Clipboard* c = installed())
        return *c;
    return desktop;
}

bool QtClipboard::hasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A null mimeData counts as no text.
    return data && data->hasText();
}

QString QtClipboard::text() { return QGuiApplication::clipboard()->text(); }

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void QtClipboard::setImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }
