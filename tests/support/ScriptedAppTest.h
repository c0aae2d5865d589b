#pragma once

#include "platform/app/Application.h"
#include "support/FakeDialogs.h"

#include <QObject>
#include <memory>

// Base of the window tests: every test function gets fresh scripted dialogs and
// a fresh application object, ended after it in reverse order, so that no box
// or ending of one test shows in the next.
class ScriptedAppTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<pdv::Application> m_app;

private slots:
    void init()
    {
        m_dialogs = std::make_unique<FakeDialogs>();
        m_app = std::make_unique<pdv::Application>(*m_dialogs);
    }
    void cleanup()
    {
        m_app.reset();
        m_dialogs.reset();
    }
};
