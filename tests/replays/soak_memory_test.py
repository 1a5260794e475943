#!/usr/bin/env python3
"""The soak's memory check: flat after the warm-up, with the graphics driver's one coming into memory at the run's
first drawing counted as warm-up, and any growth after that still a fault.

usage: soak_memory_test.py PATH_TO_SCRIPTS_SOAK
"""
import importlib.machinery
import importlib.util
import sys
import unittest

soak = None

MINUTE = 30 * 60


def run(warm_up, device_first_frame=None, step_at=None, step_mb=146.0, later_at=None, later_mb=40.0, minutes=40):
    """The check on a run of that many minutes at 108 MB, with a step up after the sample `step_at` and another,
    later one after `later_at`."""
    samples = []
    for index in range(minutes):
        mb = 108.0
        if step_at is not None and index >= step_at:
            mb += step_mb
        if later_at is not None and index >= later_at:
            mb += later_mb
        samples.append(mb)
    return soak.check_memory(samples, warm_up, device_first_frame)


class MemoryCheck(unittest.TestCase):
    def test_flat_memory_passes_and_growth_after_the_warm_up_fails(self):
        self.assertTrue(run(10)[1])
        self.assertFalse(run(10, step_at=25)[1], "no device reported: the step is growth")
        self.assertTrue(run(10, step_at=5)[1], "growth inside the warm-up")

    def test_the_step_at_the_first_drawing_is_warm_up_wherever_it_falls(self):
        # First drawn in frame 45,100, in minute 26 (samples 0 to 24 are before it, sample 25 at its minute's end).
        frame = 25 * MINUTE + 100
        for step_at in (25, 26):
            growth, flat = run(10, device_first_frame=frame, step_at=step_at)
            self.assertTrue(flat, f"step in sample {step_at}")
            self.assertEqual(growth, 0.0)
        self.assertEqual(soak.flat_from(10, frame), 26, "a whole minute after the first drawing")
        self.assertEqual(soak.flat_from(10, 3 * MINUTE), 9, "a drawing inside the warm-up moves nothing")
        self.assertEqual(soak.flat_from(0, MINUTE), 1)

    def test_growth_after_the_first_drawing_still_fails(self):
        frame = 25 * MINUTE + 100
        growth, flat = run(10, device_first_frame=frame, step_at=25, later_at=32)
        self.assertFalse(flat)
        self.assertEqual(growth, 40.0)
        self.assertFalse(run(10, device_first_frame=3 * MINUTE, step_at=25)[1], "drawn early, grown late")

    def test_a_first_drawing_at_the_last_minute_leaves_nothing_to_compare(self):
        self.assertTrue(run(10, device_first_frame=39 * MINUTE + 1, step_at=39)[1])


def main():
    global soak
    loader = importlib.machinery.SourceFileLoader("soak", sys.argv.pop(1))
    soak = importlib.util.module_from_spec(importlib.util.spec_from_loader("soak", loader))
    loader.exec_module(soak)
    unittest.main()


if __name__ == "__main__":
    main()
