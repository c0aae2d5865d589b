/*
 * Records every message or question box the code under test would show in `boxes`, and answers
 * each chooser through the callback the test set. Each box is appended before any callback runs,
 * so a callback finds the current box as the last entry.
 */
#include "support/FakeDialogs.h"

QStringList FakeDialogs::errors() const
{
    QStringList texts;
    for (const Box& box : boxes)
        if (box.kind == Box::Error)
            texts << box.text;
    return texts;
}

void FakeDialogs::showError(const QString& caption, const QString& text)
{
    // Stored before the callbacks run, so onBox gets a reference to the kept entry; onError is
    // called first, then onBox.
    boxes.append({Box::Error, caption, text});
    if (onError)
        onError(text);
    if (onBox)
        onBox(boxes.last());
}

void FakeDialogs::showInformation(const QString& text)
{
    boxes.append({Box::Information, QString(), text});
    if (onBox)
        onBox(boxes.last());
}

void FakeDialogs::showPlain(const QString& text)
{
    boxes.append({Box::Plain, QString(), text});
    if (onBox)
        onBox(boxes.last());
}

std::optional<QString> FakeDialogs::selectDirectory(const QString& title, const QString& startFolder)
{
    // With no callback set, the chooser acts as if the user cancelled.
    return onSelectDirectory ? onSelectDirectory(title, startFolder) : std::nullopt;
}

bool FakeDialogs::askYesNo(const QString& caption, const QString& text)
{
    boxes.append({Box::Question, caption, text});
    if (onBox)
        onBox(boxes.last());
    // The question is recorded even when nobody answers it; with no callback the answer is No.
    return onAskYesNo ? onAskYesNo(text) : false;
}

std::optional<QString> FakeDialogs::openFile(const QString& lastFileName)
{
    return onOpenFile ? onOpenFile(lastFileName) : std::nullopt;
}

int FakeDialogs::selectCertificate(const QString& title, const QString& text,
                                   const QList<pdv::CertificateEntry>& certificates)
{
    // -1 means no certificate was chosen.
    return onSelectCertificate ? onSelectCertificate(title, text, certificates) : -1;
}

int FakeDialogs::showFindings(const QString& summary, const QList<pdv::FindingEntry>& findings)
{
    findingsLists.append({summary, findings});
    // The callback gets the stored list, the same summary and findings that stay in findingsLists.
    return onShowFindings ? onShowFindings(findingsLists.last()) : -1;
}
