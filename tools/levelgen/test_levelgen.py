#!/usr/bin/env python3
"""Checks of the level generator: the committed content is what it writes, line-ups land near
their strength budget in small steps, and a calibration moves only the levels that need it."""
import csv
import importlib.util
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def load_generator():
    found = importlib.util.spec_from_file_location("levelgen", os.path.join(HERE, "levelgen.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class ContentIsGenerated(unittest.TestCase):
    def test_committed_content_matches_the_generator_whatever_the_hash_seed(self):
        # Python orders sets of names by a seed of each run: the plan must not depend on it.
        for seed in ("1", "2", "3"):
            run = subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "--check"],
                                 capture_output=True, text=True, env=dict(os.environ, PYTHONHASHSEED=seed))
            self.assertEqual(run.returncode, 0, run.stderr)


class Refine(unittest.TestCase):
    def setUp(self):
        self.lg = load_generator()

    def test_lands_closer_to_the_budget_than_a_whole_tier_allows(self):
        lg = self.lg
        kinds = lg.unlocked(40)
        for budget in (300.0, 420.0, 555.0, 700.0):
            lineup = lg.refine(["spearman_2"] * 3, budget, kinds, 0, 2, 4)
            miss = abs(math.log(lg.power_of(lineup) / budget))
            self.assertLess(miss, 0.12, (budget, lineup))
            self.assertTrue(2 <= len(lineup) <= 4)
            self.assertTrue(set(lineup) <= set(kinds), lineup)

    def test_kept_fighters_stay_and_only_unlocked_kinds_come_in(self):
        lg = self.lg
        kinds = lg.unlocked(20)
        lineup = lg.refine(["archer_1_scout", "thrower_1"], 40.0, kinds, 1, 1, 3)
        self.assertEqual(lineup[0], "archer_1_scout")
        self.assertTrue(set(lineup[1:]) <= set(kinds), lineup)


class Calibrate(unittest.TestCase):
    def run_calibration(self, rows, factors, history=None):
        lg = load_generator()
        with tempfile.TemporaryDirectory() as tmp:
            lg.CALIBRATION = os.path.join(tmp, "calibration.json")
            lg.HISTORY = os.path.join(tmp, "calibration_history.json")
            if history:
                with open(lg.HISTORY, "w") as f:
                    json.dump({str(k): v for k, v in history.items()}, f)
            with open(lg.CALIBRATION, "w") as f:
                json.dump({str(k): v for k, v in factors.items()}, f)
            report = os.path.join(tmp, "balance.csv")
            with open(report, "w", newline="") as f:
                w = csv.DictWriter(f, ["level", "runs_reached", "first_try_win_rate", "losses_in_a_row"])
                w.writeheader()
                w.writerows(rows)
            lg.calibrate(report)
            return {int(k): v for k, v in json.load(open(lg.CALIBRATION)).items()}

    def test_only_levels_outside_the_settled_band_move_and_the_right_way(self):
        rows = [
            {"level": 3, "runs_reached": 128, "first_try_win_rate": "1.000", "losses_in_a_row": 0},
            {"level": 4, "runs_reached": 128, "first_try_win_rate": "0.750", "losses_in_a_row": 2},
            {"level": 5, "runs_reached": 128, "first_try_win_rate": "0.150", "losses_in_a_row": 5},
            {"level": 6, "runs_reached": 0, "first_try_win_rate": "", "losses_in_a_row": 0},
            {"level": 7, "runs_reached": 128, "first_try_win_rate": "0.600", "losses_in_a_row": 12},
            {"level": 2, "runs_reached": 128, "first_try_win_rate": "0.900", "losses_in_a_row": 1},
        ]
        before = {n: 1.0 for n in range(2, 8)}
        after = self.run_calibration(rows, before)
        self.assertGreater(after[3], 1.0)   # won by everybody: stronger enemies
        self.assertEqual(after[4], 1.0)     # settled
        self.assertLess(after[5], 1.0)      # too hard: weaker
        self.assertEqual(after[6], 1.0)     # nobody reached it: nothing known
        self.assertLess(after[7], 1.0)      # a long losing streak
        self.assertEqual(after[2], 1.0)     # the lessons are written by hand

    def test_a_level_measured_at_two_strengths_steps_between_them(self):
        # Won by 90 % at factor 1.0 and by 30 % at 1.2: the 78 % aimed at lies in between.
        rows = [{"level": 5, "runs_reached": 128, "first_try_win_rate": "0.300", "losses_in_a_row": 3}]
        after = self.run_calibration(rows, {5: 1.2}, {5: [[1.0, 0.9, 128]]})
        self.assertTrue(1.0 < after[5] < 1.2, after[5])


if __name__ == "__main__":
    unittest.main()
