// The two talks that close the biker's last chapter at the janitors' table: the question dialogue, five turns
// of two questions each answered over two to four pages, when the letters were never put together; and the
// fixed exchange of forty pages when they were. Both draw their own panel, letterbox, portrait and text and
// end the same way: the biker back in his fighting form, the job done and the banner up.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

// What the two talks share: the pages shown, the panel that slides in and out to change the portrait, the
// input lock, and the close-out.
struct objDialoguePanel : vm::Instance {
    VM_CLASS(objDialoguePanel, vm::Instance)
    PRESS_LATCHES
    std::vector<std::string> line1, line2;  // the reply pages, upper and lower row
    std::vector<double> face;               // the portrait of each page (sprite index)
    double messages = 0;                    // index of the last page
    double current = 0;                     // the page shown
    double change = 0;                      // 1 while the panel slides out to swap the portrait
    vm::SpriteId index;                     // the portrait on the panel
    double phonex = 0;                      // how far the panel is in, 0 to 180
    double blackx = 15;                     // the top letterbox bar; the bottom one is half as high again
    double stop = 0;                        // 1 once the talk is closing
    double reload = 0;                      // frames before the next press is taken
    VM_FIELDS(PRESS_LATCH_FIELDS, line1, line2, face, messages, current, change, index, phonex, blackx, stop,
              reload)

    void create() override;
    void step() override;  // the close-out
    void draw() override;
    // Turns the page (a change of speaker slides the panel out); true when there was one to turn to.
    bool turnPage();

protected:
    // The phase the colours and the sway run on, and its advance at the end of each drawn frame.
    virtual double phase() const;
    virtual void advancePhase();
    // The portrait a swap brings in.
    virtual vm::SpriteId nextPortrait() const;
    // The page's text (or the turn's questions) once the bars are fully in.
    virtual void drawText(double w, double h, double fade);
    void drawRows(double w, double h, const std::string& a, const std::string& b, int over1, int over2);
};

// The question dialogue.
struct objFinalDialogue : objDialoguePanel {
    VM_CLASS(objFinalDialogue, objDialoguePanel)
    double question = 1;  // 1 while a turn's two questions are offered, 0 during the reply
    std::vector<std::string> question1, question2;
    double currentquestion = 0;
    double select = -1;  // the highlighted question: -1 none, 0 the first, 1 the second
    double mousex = 0, mousey = 0;
    VM_FIELDS(question, question1, question2, currentquestion, select, mousex, mousey)

    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;

protected:
    vm::SpriteId nextPortrait() const override;
    void drawText(double w, double h, double fade) override;
};

// The fixed exchange.
struct objFinalDialogue2 : objDialoguePanel {
    VM_CLASS(objFinalDialogue2, objDialoguePanel)
    double dir = 0;  // its own phase; the shared one runs on untouched
    VM_FIELDS(dir)

    void create() override;
    void step() override;
    void globalMousePressed(int button) override;

protected:
    double phase() const override { return dir; }
    void advancePhase() override { dir += 1; }
};

// The reply pages of the question whose text this is, written into the dialogue.
void scrDialogueGetAnswers(objFinalDialogue& self, const std::string& text);
void scrXboxEndingDialogue1Start(objFinalDialogue& self);
void scrXboxEndingDialogue1Up(objFinalDialogue& self);
void scrXboxEndingDialogue1Down(objFinalDialogue& self);
void scrXboxEndingDialogue2Start(objFinalDialogue2& self);
