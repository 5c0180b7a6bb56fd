// Shared set-up of the display tests: the defaults, a 600 x 500 drawing area
// off screen (back surface 1800 x 1500) at magnification 1, and helpers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "database/lists.h"
#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/render.h"
#include "display/repaint.h"
#include "display/view.h"
#include "display/walk.h"

// Gives a display test a known drawing state and lets it look at what was drawn as a list of
// pieces. DisplayTest empties the shared lists, restores the defaults and sets up the off-screen
// area before the test body, and takes them down again afterwards. record() points the display's
// recorder at a local vector while a function runs, and lines() then keeps the line pieces of the
// result. within() stands apart from the fixture and puts a time limit on a call.
inline void display_clear_lists() {
    // A SELECT points at a record held in another list, so the selections go before the records.
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_clear_lists();
        dravik_global_init();
        display_hooks_reset();
        Mag = 1.0f;
        MagX = 0;
        MagY = 0;
        display_walk_window = 1;
        display_offscreen_init(600, 500);
        SetMag(1.0);
    }
    void TearDown() override {
        display_record_set(nullptr);
        display_release();
        display_hooks_reset();
        display_clear_lists();
    }

    // Pieces drawn by f.
    std::vector<DisplayPiece> record(const std::function<void()> &f) {
        std::vector<DisplayPiece> rec;
        display_record_set(&rec);
        f();
        // Recording must stop before rec leaves scope, or the display would keep the address of a
        // dead vector.
        display_record_set(nullptr);
        return rec;
    }
    static std::vector<DisplayPiece> lines(const std::vector<DisplayPiece> &v) {
        std::vector<DisplayPiece> out;
        for (const DisplayPiece &p : v)
            if (p.kind == DISPLAY_PIECE_LINE) out.push_back(p);
        return out;
    }
};

// Runs f and fails the whole program when it does not return within limit.
inline void within(double seconds, const std::function<void()> &f) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread dog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; })) {
            std::fprintf(stderr, "guard did not return within %.1f s\n", seconds);
            // f may still be running on the calling thread and cannot be stopped, so the process
            // ends at once, without destructors or exit handlers.
            std::_Exit(1);
        }
    });
    f();
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex, so the watcher either finds it true when it tests the predicate or
        // is already waiting when the notify comes.
        done = true;
    }
    cv.notify_one();
    dog.join();
}
