// The hospital: its room controller and the dizziness overlay that draws most of the controller's picture
// and walks the patient out at the left edge; the cutscene at the bedside; the doctors on their rounds and
// the policeman behind his paper, who stop the patient and send him back to his checkpoint.
#pragma once

#include "enemies/enemies.hpp"
#include "story/story.hpp"

// The controller of the hospital rooms: the story controller's fade, panel and date card, drawn by the
// overlay in its name; of its own it only places the aim point and draws the cursor.
struct objEffectorHospital : objEffectorHouse {
    VM_CLASS(objEffectorHospital, objEffectorHouse)
    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;
    // The rest of the picture: letterbox and panel, fade, date card, vignette, over a w × h view.
    void drawOverlay(double w, double h);

protected:
    double panelRest() const override { return 0; }
    bool reloadClearsSurfaces() const override { return false; }
};

// The patient's dizziness: walking raises it, rest lowers it; a halo and a noise layer grow with it.
struct objDizzy : vm::Instance {
    VM_CLASS(objDizzy, vm::Instance)
    double dizziness = 0.1;  // 0.1 at rest, up to 1.25
    double noiseindex = 0;
    VM_FIELDS(dizziness, noiseindex)
    void create() override;
    void step() override;
    void draw() override;
};

// The bedside cutscene: six conversations, the policeman and the doctor in turn, then the top floor.
struct objHospitalTalk : vm::Instance {
    VM_CLASS(objHospitalTalk, vm::Instance)
    double talk = 0;    // conversations opened so far
    double talks = 6;
    double reload = 40; // frames of pause before the next one
    VM_FIELDS(talk, talks, reload)
    void create() override;
    void step() override;
};
// The two figures of the cutscene; the director animates them.
struct objPoliceTalk : vm::Instance {
    VM_CLASS(objPoliceTalk, vm::Instance)
    void create() override;
    void draw() override;
};
struct objDoctorTalk : vm::Instance {
    VM_CLASS(objDoctorTalk, vm::Instance)
    void create() override;
    void draw() override;
};

// A doctor on his rounds: he walks the corridors along the room's axes and stops the patient he sees.
struct objDoctorPatrol : objWalker {
    VM_CLASS(objDoctorPatrol, objWalker)
    void create() override;
    void step() override;
    void draw() override;
};

// The policeman reading his paper: blind behind it, he lowers it now and then and looks along the room.
struct objPoliceRead : vm::Instance {
    VM_CLASS(objPoliceRead, vm::Instance)
    double on = 0;  // 1 while he looks up from the paper
    double angle = 0;
    VM_FIELDS(on, angle)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};

// Whoever catches the patient freezes him and, first in the room, speaks conversation `key`.
void hospitalCatch(vm::Instance& watcher, objPlayer& patient, double key);
