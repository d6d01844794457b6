// Reads an OBJ's material file with the MTL loader of three.js (examples/jsm/loaders) and prints,
// as JSON, what the loader makes of each material: the files of its colour map (map) and of its
// opacity map (alphaMap, of which three.js's shaders read the green channel), and whether it is
// drawn transparent. Exit status 2 when three.js cannot be loaded. The module is found in
// THREE_MODULE (its folder) or among the globally installed node modules.
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');

async function loadThree() {
  const dirs = [];
  if (process.env.THREE_MODULE) dirs.push(process.env.THREE_MODULE);
  try {
    dirs.push(path.join(execSync('npm root -g', { encoding: 'utf8' }).trim(), 'three'));
  } catch (e) { /* npm missing: only the given folder */ }
  for (const d of dirs) {
    try {
      const three = await import(path.join(d, 'build/three.module.js'));
      const { MTLLoader } = await import(path.join(d, 'examples/jsm/loaders/MTLLoader.js'));
      return { three, MTLLoader };
    } catch (e) { /* next */ }
  }
  return null;
}

loadThree().then((found) => {
  if (!found) {
    console.error('three_mtl: the three node module is not installed (scripts/setup.sh installs it)');
    process.exit(2);
  }
  const { three, MTLLoader } = found;
  // Textures are not decoded here (no browser): each one only keeps the file it names.
  const manager = new three.LoadingManager();
  manager.addHandler(/\.png$/i, { load: (url) => { const t = new three.Texture(); t.name = url; return t; } });
  const creator = new MTLLoader(manager).parse(fs.readFileSync(process.argv[2], 'utf8'), '');
  const out = {};
  for (const name of Object.keys(creator.materialsInfo)) {
    const m = creator.create(name);
    out[name] = { map: m.map ? m.map.name : null, alphaMap: m.alphaMap ? m.alphaMap.name : null,
                  transparent: m.transparent };
  }
  console.log(JSON.stringify(out));
}).catch((err) => {
  console.error('three_mtl: ' + err);
  process.exit(2);
});
