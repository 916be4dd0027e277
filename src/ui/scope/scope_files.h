#pragma once
// The scope's two files, written only when the pilot asks: the flight log as
// CSV and the charts as a picture. Both go through QSaveFile, so a file is
// either written whole or left as it was.

#include <QString>

#include <functional>

class QIODevice;
class QWidget;

// Writes `path` whole or not at all; returns why it failed, or empty text.
QString writeWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

// Draws `widget` into `path`: SVG when the name ends in .svg, PNG otherwise.
QString savePicture(QWidget& widget, const QString& path);
