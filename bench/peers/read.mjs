// One peer's read call on a comma file, all columns as text, no header row
// (a short row, as the cut-off last line of a generated file, padded),
// timed in this process once the library is loaded (as an application that
// embeds it would call it). Prints "SECONDS PEAK_KIB BEFORE_KIB": the read
// call's time, the process's peak resident memory after it and its resident
// memory before it. Its threads: one per CPU this process may run on.
//   MARLWICK_PEERS_DIR=FOLDER node read.mjs polars|duckdb FILE
// FOLDER holds the packages' node_modules (compare.sh installs them there).
import os from 'node:os';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.join(process.env.MARLWICK_PEERS_DIR, 'node_modules'));

const [peer, file] = process.argv.slice(2);
const threads = os.availableParallelism();
process.env.POLARS_MAX_THREADS = String(threads);

function residentKiB() {
    const line = fs.readFileSync('/proc/self/status', 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
    return Number(line.split(/\s+/)[1]);
}

async function polars() {
    const pl = require('nodejs-polars');
    // Its read call takes a text not named .csv or .tsv for the file's
    // contents, so it is given a link of that name.
    const named = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'peer-')), 'file.csv');
    fs.symlinkSync(path.resolve(file), named);
    process.on('exit', () => fs.rmSync(path.dirname(named), { recursive: true, force: true }));
    return () => pl.readCSV(named, { hasHeader: false, inferSchemaLength: 0, quoteChar: '"' }).height;
}

async function duckdb() {
    const { DuckDBInstance } = require('@duckdb/node-api');
    const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
    const connection = await instance.connect();
    const quoted = file.replaceAll("'", "''");
    return async () => {
        await connection.run(`CREATE TABLE t AS SELECT * FROM read_csv('${quoted}', all_varchar = true, header = false, ` +
                             `delim = ',', quote = '"', escape = '"', null_padding = true)`);
        const reader = await connection.runAndReadAll('SELECT count(*) FROM t');
        return Number(reader.getRows()[0][0]);
    };
}

const read = await ({ polars, duckdb })[peer]();
const before = residentKiB();
const start = process.hrtime.bigint();
const rows = await read();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
if (!(rows > 0)) process.exit(1);
process.stdout.write(`${seconds} ${process.resourceUsage().maxRSS} ${before}\n`);
