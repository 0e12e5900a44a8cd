#pragma once

#include <QString>

#include <algorithm>
#include <cstring>

// A text that is edited in place, mostly near where it was edited last (typing), and read as a
// whole only now and then. It keeps its characters in one buffer with a gap at the last edit, so
// an edit moves only the characters between it and the previous one, not everything after it.
// The whole text, when asked for, is put together once and kept until the next edit.
class GapText
{
public:
    GapText() = default;
    GapText(const QString &text) { assign(text); }
    GapText &operator=(const QString &text)
    {
        assign(text);
        return *this;
    }

    qsizetype size() const { return m_buf.size() - gapLength(); }
    bool isEmpty() const { return size() == 0; }

    // The character at i (0 <= i < size()).
    QChar at(qsizetype i) const { return m_buf.at(i < m_gapStart ? i : i + gapLength()); }

    // Up to n characters from pos, as QString::mid gives them.
    QString mid(qsizetype pos, qsizetype n) const
    {
        const qsizetype len = size();
        if (pos < 0) {
            n += pos;
            pos = 0;
        }
        if (pos >= len || n <= 0)
            return QString();
        n = qMin(n, len - pos);
        if (pos + n <= m_gapStart)
            return m_buf.mid(pos, n);
        if (pos >= m_gapStart)
            return m_buf.mid(pos + gapLength(), n);
        const qsizetype before = m_gapStart - pos;
        QString out(n, Qt::Uninitialized);
        QChar *o = out.data();
        std::copy_n(m_buf.constData() + pos, before, o);
        std::copy_n(m_buf.constData() + m_gapEnd, n - before, o + before);
        return out;
    }

    // Replaces n characters from pos (both limited to the text) with `text`.
    void replace(qsizetype pos, qsizetype n, const QString &text)
    {
        const qsizetype len = size();
        pos = qBound<qsizetype>(0, pos, len);
        n = qBound<qsizetype>(0, n, len - pos);
        if (n == 0 && text.isEmpty())
            return;
        m_whole = QString();
        m_wholeValid = false;
        if (text.size() > gapLength() + n)
            regrow(len - n + text.size(), pos);
        moveGapTo(pos);
        m_gapEnd += n;
        std::copy_n(text.constData(), text.size(), m_buf.data() + m_gapStart);
        m_gapStart += text.size();
    }

    // The whole text; shared, so holding it costs nothing until the next edit lets go of it.
    QString toString() const
    {
        if (!m_wholeValid) {
            if (gapLength() == 0) {
                m_whole = m_buf;
            } else {
                m_whole = QString(size(), Qt::Uninitialized);
                QChar *o = m_whole.data();
                std::copy_n(m_buf.constData(), m_gapStart, o);
                std::copy_n(m_buf.constData() + m_gapEnd, m_buf.size() - m_gapEnd, o + m_gapStart);
            }
            m_wholeValid = true;
        }
        return m_whole;
    }

private:
    qsizetype gapLength() const { return m_gapEnd - m_gapStart; }

    // The buffer is made with its room to spare at once, so that the first keystroke after a
    // load finds it ready (no allocation of a whole new buffer then).
    void assign(const QString &text)
    {
        m_whole = text;
        m_wholeValid = true;
        m_buf = text; // shared until the buffer below replaces it
        m_gapStart = m_gapEnd = text.size();
        regrow(text.size(), text.size());
    }

    // A new buffer for a text of `needed` characters, with room to spare in a gap at pos.
    void regrow(qsizetype needed, qsizetype pos)
    {
        const qsizetype spare = qMax<qsizetype>(4096, needed / 16);
        const qsizetype len = size();
        QString grown(needed + spare, Qt::Uninitialized);
        QChar *g = grown.data();
        const QChar *b = m_buf.constData();
        // The characters [0, pos) then, after the new gap, [pos, len) of the text.
        const auto copyOut = [&](qsizetype from, qsizetype to, QChar *out) {
            for (; from < to;) {
                const qsizetype phys = from < m_gapStart ? from : from + gapLength();
                const qsizetype run = from < m_gapStart ? qMin(to, m_gapStart) - from : to - from;
                std::memcpy(out, b + phys, size_t(run) * sizeof(QChar));
                out += run;
                from += run;
            }
        };
        copyOut(0, pos, g);
        copyOut(pos, len, g + grown.size() - (len - pos));
        m_gapStart = pos;
        m_gapEnd = grown.size() - (len - pos);
        m_buf = std::move(grown);
    }

    void moveGapTo(qsizetype pos)
    {
        if (pos == m_gapStart)
            return;
        QChar *b = m_buf.data();
        if (pos < m_gapStart) {
            const qsizetype d = m_gapStart - pos;
            std::memmove(b + m_gapEnd - d, b + pos, size_t(d) * sizeof(QChar));
            m_gapStart -= d;
            m_gapEnd -= d;
        } else {
            const qsizetype d = pos - m_gapStart;
            std::memmove(b + m_gapStart, b + m_gapEnd, size_t(d) * sizeof(QChar));
            m_gapStart += d;
            m_gapEnd += d;
        }
    }

    QString m_buf;                 // the text with the gap [m_gapStart, m_gapEnd) in it
    qsizetype m_gapStart = 0;
    qsizetype m_gapEnd = 0;
    mutable QString m_whole;       // the whole text, while m_wholeValid
    mutable bool m_wholeValid = true;
};
