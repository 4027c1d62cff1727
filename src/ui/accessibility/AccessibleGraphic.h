#pragma once

#include "AccessiblePart.h"

#include <QString>
#include <string>

class TGraphicControl;
class TImage;

// A label or a picture painted on its panel, as assistive tools see it: a label is static text
// named by its caption; a described picture is a graphic, or a list with one item per row.
class AccessibleGraphic : public AccessiblePart {
public:
    // The control's object, made and registered when first asked for.
    static QAccessibleInterface* of(const TGraphicControl& control);
    // From now on a painted component's changes are announced and its objects released with it.
    static void watchGraphics();
    // Whether a reader meets the control at all: labels with a caption and described pictures;
    // shapes and undescribed pictures are decoration.
    static bool readable(const TGraphicControl& control);
    // A caption as it is read: the leader dots and spaces at its end are left out.
    static QString readCaption(const std::string& caption);

    explicit AccessibleGraphic(const TGraphicControl& control);

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // A label whose words a spoken area says is a label of that area.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;

    // The rows of a described picture: their text and their band of the picture on the screen.
    QString rowText(int index) const;
    QRect rowRect(int index) const;

private:
    QWidget& host() const override;

    const TGraphicControl& m_control;
    const TImage* m_image;
};
