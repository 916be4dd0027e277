#pragma once
// Records every change notified by the items it listens to, as
// "name:Caption=..." or "name:Visible", in the order they happened.

#include "toolkit/item.h"

#include <QStringList>

#include <initializer_list>

struct ItemRecorder : tk::Listener {
    QStringList events;

    void listenTo(std::initializer_list<tk::Item*> items) {
        for (tk::Item* item : items) item->setListener(this);
    }
    void itemChanged(tk::Item& item, tk::Prop what) override {
        switch (what) {
        case tk::Prop::Caption: events << item.name() + ":Caption=" + item.caption(); break;
        case tk::Prop::Text: events << item.name() + ":Text=" + item.text(); break;
        case tk::Prop::Visible:
            events << item.name() + (item.visible() ? ":shown" : ":hidden");
            break;
        default: events << item.name() + ":other"; break;
        }
    }
};
