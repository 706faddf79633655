// Browser tests of the NCM editor's ICMS/IPI rule dialog on the demo data: a new exit
// rule is saved and listed, a CST under tax substitution without a CEST is refused with its
// message on the CEST's field and its notice clear of the field and the dialog's buttons on
// a laptop and a phone, and "Salvar" pressed while "Cancelar" is on its way saves nothing.
//   node tributacao_icms.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import {
  abreEditorNCM, abreNavegador, clica, eventos, executaTestes, iniciaAplicacao, livre, parado, pressiona, seguraEvento,
} from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador({ viewport: { width: 1366, height: 900 } });

const tests = [];
const test = (name, body) => tests.push({ name, body });

// The beer NCM (22030000) opened from the list.
const editorDaCerveja = () => abreEditorNCM(browser, app, 'cerveja', '22030000');

// Picks an item by its text once no event is on its way (the page refuses input meanwhile).
async function escolhe(page, seletor, rotulo) {
  await page.waitForFunction(() => document.documentElement.style.cursor === '');
  await page.selectOption(seletor, { label: rotulo });
}

// Opens the dialog for a new rule and fills the key: exit (fixed), `uf`, Regime Normal,
// transaction 3, origin 0.
async function novaRegra(page, uf) {
  await clica(page, '#BTNINCLUIICMS');
  await page.waitForSelector('#ModalCadICMS.show');
  assert.equal(await page.$eval('#EDTTIC_TIPOOPERACAO', (s) => s.options[s.selectedIndex].text), '1 - Saída');
  assert.ok(await page.isDisabled('#EDTTIC_TIPOOPERACAO'));
  await escolhe(page, '#EDTTIC_UF', uf);
  await escolhe(page, '#EDTTIC_TIPOTRANSACAO', '3 - Varejo > Consumidor Final');
}

const regrasBA = () => app.valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'BA'");

test('an exit rule 5102 / CST 00 / 18% is saved and listed', async () => {
  const page = await editorDaCerveja();
  await novaRegra(page, 'BA - Bahia');
  await page.fill('#EDTCFO_CODIGO', '5102');
  assert.ok(!(await page.isVisible('#dvICM_ALIQUOTA')), 'no ICMS field shows before a CST is chosen');
  await escolhe(page, '#EDTICM_CST', '00 - Tributada integralmente');
  await page.waitForSelector('#dvICM_ALIQUOTA', { state: 'visible' });
  assert.ok(!(await page.isVisible('#dvICMSST1')));
  await page.fill('#EDTICM_ALIQUOTA', '18');
  await escolhe(page, '#EDTIPI_CST', '99 - Outras saídas');
  await clica(page, '#BTNSALVARICMS');

  await page.waitForSelector('#ModalCadICMS', { state: 'hidden' });
  await page.waitForFunction(() => document.querySelector('#dtTribICMS tbody').innerText.includes('BA'));
  const linha = await page.$eval('#dtTribICMS tbody', (tb) =>
    [...tb.querySelectorAll('tr')].map((tr) => tr.innerText).find((t) => /\bBA\b/.test(t)));
  assert.match(linha,
    /1 - Saída\s+BA\s+3 - Regime Normal\s+3 - Varejo > Consumidor Final\s+0 - Nacional\s+5102\s+00\s+18,00/);
  assert.equal(app.valor("SELECT CONCAT_WS('|', CFO_CODIGO, ICM_CST, ICM_MODALIDADEICMS, ICM_ALIQUOTA, "
    + "ICM_MODALIDADEICMSST, IPI_CST, IPI_ALIQUOTA) FROM NCM_TRIBUTACAO_ICMSIPI WHERE NCM_CODIGO = '22030000' "
    + "AND TIC_UF = 'BA'"), '5102|00|3|18.00|-1|99|0.00');
  await page.close();
});

// Whether two rectangles share any point.
const sobrepoe = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The pointer rests on "Salvar" after the press: a notice there would pause under it and
// take the next press.
test('a CST 60 without CEST is refused with its message on the CEST, the notice clear of it and of the buttons',
  async () => {
    const page = await editorDaCerveja();
    const antes = regrasBA();
    for (const [largura, altura] of [[1366, 768], [390, 844]]) {
      await page.setViewportSize({ width: largura, height: altura });
      await novaRegra(page, 'BA - Bahia');
      await page.fill('#EDTCFO_CODIGO', '5405');
      await escolhe(page, '#EDTICM_CST', '60 - ICMS cobrado anteriormente por substituição tributária');
      await escolhe(page, '#EDTIPI_CST', '99 - Outras saídas');
      await livre(page);
      await pressiona(page, '#BTNSALVARICMS');

      await page.waitForSelector('[data-notify="container"].alert-danger');
      assert.match(await page.textContent('[data-notify="container"].alert-danger'),
        /Cadastro de Tributação[\s\S]*Necessário informar um CEST para este CST\/CSOSN/);
      assert.equal(await page.getAttribute('#dvCES_CODIGO', 'class'), 'form-group has-error col col-auto');
      await page.waitForFunction(() => document.activeElement.id === 'EDTCES_CODIGO');
      assert.ok(await page.isVisible('#ModalCadICMS'));
      assert.equal(regrasBA(), antes);

      await parado(page, '[data-notify="container"]');
      await parado(page, '#ModalCadICMS');
      const [aviso, ...protegidos] = await page.evaluate(() => ['[data-notify="container"]', '#dvCES_CODIGO',
        '#BTNSALVARICMS', '#BTNCANCELARICMS'].map((seletor) => document.querySelector(seletor).getBoundingClientRect().toJSON()));
      protegidos.forEach((retangulo, i) => assert.ok(!sobrepoe(aviso, retangulo),
        `${largura} px: the notice covers ${['the CEST', 'Salvar', 'Cancelar'][i]}`));
      if (process.env.VS_E2E_CAPTURA) await page.screenshot({ path: `${process.env.VS_E2E_CAPTURA}-icms-${largura}.png` });
      await page.click('[data-notify="container"] [data-notify="dismiss"]');
      await page.waitForSelector('[data-notify="container"]', { state: 'detached' });
      await clica(page, '#BTNCANCELARICMS');
      await page.waitForSelector('#ModalCadICMS', { state: 'hidden' });
    }
    await page.close();
  });

// "Cancelar" is on its way when "Salvar" is pressed: the dialog closes as cancelled, and the
// remark typed is not stored.
test('"Salvar" pressed while "Cancelar" is on its way saves nothing', async () => {
  const page = await editorDaCerveja();
  const enviados = eventos(page);
  const observacoes = () => app.valor("SELECT GROUP_CONCAT(COALESCE(TIC_OBSERVACAO, '') ORDER BY TIC_UF) "
    + "FROM NCM_TRIBUTACAO_ICMSIPI WHERE NCM_CODIGO = '22030000'");
  const antes = observacoes();
  await clica(page, '#dtTribICMS button[data-original-title="Editar"]');
  await page.waitForSelector('#ModalCadICMS.show');
  await livre(page);
  await page.fill('#EDTTIC_OBSERVACAO', 'nao era para gravar');
  enviados.length = 0;
  const segura = await seguraEvento(page);
  await pressiona(page, '#BTNCANCELARICMS');
  await segura.enviado;
  await page.waitForTimeout(150);
  await pressiona(page, '#BTNSALVARICMS');
  segura.solta();
  await page.waitForSelector('#ModalCadICMS', { state: 'hidden' });
  await livre(page);
  assert.deepEqual(enviados, ['BTNCANCELARICMS click']);
  assert.equal(observacoes(), antes);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
