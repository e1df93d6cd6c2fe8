#!/usr/bin/env python3
"""Times Python's csv.reader on a comma list, to compare with bench_mailing_list.

    csv_reader.py LIST.csv            reads every row of the file, best of three
    csv_reader.py --write LIST.csv    first writes the list bench_mailing_list generates
"""
import csv
import sys
import time

RECORDS = 200000


def write_list(path):
    # The same lines as WriteBenchList in BenchList.h.
    with open(path, "w", newline="") as out:
        out.write("FirstName,LastName,Email,Company,Street,City,PostalCode,Country,Phone,Notes\r\n")
        for i in range(RECORDS):
            out.write(f"Person{i:06d},Lastname{i:06d},person{i:06d}@example.com,\"Company {i % 997}, Inc.\","
                      f"{i % 500} Long Street Name,City{i % 311},{i % 100000:05d},Country{i % 50},"
                      f"+1 555 {i:07d},\"Customer since {1990 + i % 30}, \"\"gold\"\" tier\"\r\n")


def read_all(path):
    start = time.perf_counter()
    rows = 0
    with open(path, newline="", encoding="utf-8") as f:
        for _ in csv.reader(f):
            rows += 1
    return time.perf_counter() - start, rows


def main():
    args = sys.argv[1:]
    if args and args[0] == "--write":
        args = args[1:]
        write_list(args[0])
    if len(args) != 1:
        sys.exit(__doc__)
    best, rows = min(read_all(args[0]) for _ in range(3))
    print(f"csv.reader: {best:7.3f} s  {rows - 1} records after the header row")


if __name__ == "__main__":
    main()
