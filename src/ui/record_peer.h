#pragma once
// The automation surface of one record: the same property names on every
// named object, read from and written to the record itself, so the values are
// exactly what the program stored (twips, single precision widened to double).

#include "toolkit/item.h"

#include <QString>

// Q_PROPERTY lines shared by every named object; moc expands the macro.
#define AEROVANE_RECORD_PROPERTIES                                      \
    Q_PROPERTY(double Left READ Left WRITE setLeft)                     \
    Q_PROPERTY(double Top READ Top WRITE setTop)                        \
    Q_PROPERTY(double Width READ Width WRITE setWidth)                  \
    Q_PROPERTY(double Height READ Height WRITE setHeight)               \
    Q_PROPERTY(double X1 READ X1 WRITE setX1)                           \
    Q_PROPERTY(double Y1 READ Y1 WRITE setY1)                           \
    Q_PROPERTY(double X2 READ X2 WRITE setX2)                           \
    Q_PROPERTY(double Y2 READ Y2 WRITE setY2)                           \
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)          \
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)           \
    Q_PROPERTY(QString Text READ Text WRITE setTextProperty)            \
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledFlag)          \
    Q_PROPERTY(bool Checked READ Checked WRITE setCheckedFlag)          \
    Q_PROPERTY(bool Value READ Value WRITE setValue)

// Accessors behind those properties; mixed into each Qt class that stands
// for a record.
class RecordAccess {
public:
    explicit RecordAccess(tk::Item& record) : record_(&record) {}
    tk::Item& record() const { return *record_; }

    double Left() const { return record_->left(); }
    double Top() const { return record_->top(); }
    double Width() const { return record_->width(); }
    double Height() const { return record_->height(); }
    double X1() const { return record_->x1(); }
    double Y1() const { return record_->y1(); }
    double X2() const { return record_->x2(); }
    double Y2() const { return record_->y2(); }
    bool Visible() const { return record_->visible(); }
    QString Caption() const { return record_->caption(); }
    QString Text() const { return record_->text(); }
    bool Enabled() const { return record_->enabled(); }
    bool Checked() const { return record_->checked(); }
    bool Value() const { return false; }  // a press lasts only as long as its handler

    void setLeft(double v) { record_->setLeft(v); }
    void setTop(double v) { record_->setTop(v); }
    void setWidth(double v) { record_->setWidth(v); }
    void setHeight(double v) { record_->setHeight(v); }
    void setX1(double v) { record_->setX1(v); }
    void setY1(double v) { record_->setY1(v); }
    void setX2(double v) { record_->setX2(v); }
    void setY2(double v) { record_->setY2(v); }
    void setVisibleFlag(bool v) { record_->setVisible(v); }
    void setCaption(const QString& v) { record_->setCaption(v); }
    void setTextProperty(const QString& v) { record_->setText(v); }  // as if typed
    void setEnabledFlag(bool v) { record_->setEnabled(v); }
    void setCheckedFlag(bool v) { record_->setChecked(v); }
    // Writing true presses: the click handler runs to its end first.
    void setValue(bool v) { if (v) record_->press(); }

protected:
    // For an owner that creates its record after its bases.
    RecordAccess() = default;
    void bindRecord(tk::Item& record) { record_ = &record; }

private:
    tk::Item* record_ = nullptr;
};
